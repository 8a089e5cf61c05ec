// SPDX-License-Identifier: GPL-3.0-or-later
// Project files: whatever loads is saved; the saved file, written to disk and
// opened again, saves to the very same bytes (a save is canonical and loses
// nothing the program keeps).
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "persistence/file_io.h"
#include "project_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    const auto doc = mq::fuzz::LoadProject(mq::fuzz::AsText(data, size));
    if (!doc) return 0;

    const std::string saved = mq::ProjectFile::WriteToString(*doc);
    const std::string path = mq::fuzz::ProcessFolder() + "project.qvf";
    mq::ProjectFile::Write(*doc, path);
    MQ_FUZZ_CHECK(mq::ReadWholeFile(path) == saved);

    mq::Document reopened;
    try {
        mq::ProjectFile::Read(reopened, path, mq::fuzz::FixedLoadContext());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "reopening the saved project failed: %s\n", e.what());
        MQ_FUZZ_CHECK(!"a saved project opens again");
    }
    MQ_FUZZ_CHECK(mq::ProjectFile::WriteToString(reopened) == saved);
    return 0;
}
