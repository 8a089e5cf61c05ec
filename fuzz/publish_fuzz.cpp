// SPDX-License-Identifier: GPL-3.0-or-later
// What publishing reads from a server, which may answer anything: the publish
// record, a directory listing, the link test's page, config.php; and the target's
// address as the user types it. The input is cut at 0xFF bytes into these
// parts. None of them may crash or raise anything but the program's own errors;
// a record that was read is written and read back as the same record; every
// listed entry has a name that is no "." or ".."; a config.php that goes up
// carries a mark that matches it; an address that was read is written and read
// back as the same server and folder.
#include <cstdint>
#include <optional>
#include <string>

#include "export/receiver_config.h"
#include "fuzz_support.h"
#include "model/errors.h"
#include "publish/curl_remote.h"
#include "publish/manifest.h"
#include "publish/outside_checks.h"
#include "publish/server_config.h"
#include "publish/target_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    const auto parts = mq::fuzz::SplitInput(data, size);
    auto part = [&](size_t i) { return i < parts.size() ? std::string(parts[i]) : std::string(); };

    mq::Manifest record;
    if (mq::ParseManifest(part(0), record)) {
        mq::Manifest again;
        MQ_FUZZ_CHECK(mq::ParseManifest(mq::ManifestText(record), again));
        MQ_FUZZ_CHECK(mq::ManifestText(again) == mq::ManifestText(record));
        for (const std::string& pending : record.pending) MQ_FUZZ_CHECK(mq::IsTemporaryName(pending));
    }

    for (const mq::RemoteEntry& entry : mq::ParseListing(part(1))) {
        MQ_FUZZ_CHECK(!entry.name.empty() && entry.name != "." && entry.name != "..");
        MQ_FUZZ_CHECK(!entry.folder || !entry.size);
    }

    for (const mq::LinkTestRow& row : mq::ParseLinkTest(part(2))) (void)row;

    mq::ReceiverConfig project;
    project.label = "form.qvf";
    project.recipients = {"a@forms.example"};
    project.dataName = "mailquill-data-00000000000000000000000000000000";
    try {
        mq::ConfigPlan plan = mq::PlanServerConfig(part(3), project);
        for (auto& shared : plan.shared) shared.change = true;
        plan.updateEdited = true;
        const mq::ConfigUpload upload = mq::ConfigToUpload(plan);
        if (upload.configPhp) MQ_FUZZ_CHECK(mq::HasPublishMark(*upload.configPhp));
    } catch (const mq::Exception&) {
    }

    mq::PublishTarget target;
    std::string error;
    if (mq::ParseServerAddress(part(4), target, error)) {
        mq::PublishTarget again;
        MQ_FUZZ_CHECK(mq::ParseServerAddress(mq::ServerAddress(target), again, error));
        MQ_FUZZ_CHECK(again.protocol == target.protocol && again.host == target.host && again.port == target.port &&
                      again.user == target.user && again.pageFolder == target.pageFolder);
    }
    return 0;
}
