// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a benchmark project: mailquill_bench_generate N OUT.qvf (N fields), or
// mailquill_bench_generate --texts BYTES OUT.qvf (a few fields, large texts).
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "persistence/project_file.h"
#include "project_generator.h"

int main(int argc, char** argv) {
    const bool texts = argc == 4 && std::strcmp(argv[1], "--texts") == 0;
    if (argc != 3 && !texts) {
        std::cerr << "usage: mailquill_bench_generate N OUT.qvf | --texts BYTES OUT.qvf\n";
        return 2;
    }
    if (texts)
        mq::ProjectFile::Write(mqbench::MakeTextProject(std::strtoull(argv[2], nullptr, 10)), argv[3]);
    else
        mq::ProjectFile::Write(mqbench::MakeProject(std::atoi(argv[1])), argv[2]);
    return 0;
}
