// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a benchmark project with N fields: mailquill_bench_generate N OUT.qvf
#include <cstdlib>
#include <iostream>

#include "persistence/project_file.h"
#include "project_generator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mailquill_bench_generate N OUT.qvf\n";
        return 2;
    }
    mq::ProjectFile::Write(mqbench::MakeProject(std::atoi(argv[1])), argv[2]);
    return 0;
}
