// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/server_config.h"

#include <algorithm>

#include "publish/hashing.h"

namespace mq {

namespace {

// A publish's mark is the last line of config.php: this exact text, then the hex SHA-256 of
// everything above that line. WithoutMark recognises a mark only by this prefix at the start of
// the last line.
constexpr std::string_view kMarkPrefix = "// Written by Mailquill's publish; changed by hand, it is kept. sha256:";

// The text without its last line when that is a publish's mark.
std::string WithoutMark(const std::string& text, std::string* mark = nullptr) {
    std::string body = text;
    // One final line break is dropped first, so that the last line is the mark itself rather than
    // the empty text after its break.
    if (!body.empty() && body.back() == '\n') body.pop_back();
    const size_t start = body.rfind('\n');
    const std::string last = body.substr(start == std::string::npos ? 0 : start + 1);
    // Not a mark: the text comes back whole, trailing break included, so an unmarked file is
    // hashed and merged as it stands.
    if (last.rfind(kMarkPrefix, 0) != 0) return text;
    if (mark) *mark = last.substr(kMarkPrefix.size());
    // The body keeps the break before the mark. Example: "a\n<mark>\n" gives start 1 and returns
    // "a\n", the same bytes WithPublishMark hashed.
    return start == std::string::npos ? std::string() : body.substr(0, start + 1);
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Any old mark is stripped first, so marking twice never stacks two lines. The body is given a
// final break so that WithoutMark later returns exactly the hashed bytes, and HasPublishMark holds
// for what this returns.
std::string WithPublishMark(const std::string& text) {
    std::string body = WithoutMark(text);
    if (!body.empty() && body.back() != '\n') body += '\n';
    return body + std::string(kMarkPrefix) + Sha256Hex(body) + "\n";
}

bool HasPublishMark(const std::string& text) {
    std::string mark;
    const std::string body = WithoutMark(text, &mark);
    // A missing mark leaves `mark` empty and is false; any change to the body changes its hash and
    // is false too.
    return !mark.empty() && mark == Sha256Hex(body);
}

ConfigPlan PlanServerConfig(const std::optional<std::string>& serverText, const ReceiverConfig& project) {
    ConfigPlan plan;
    // No config.php on the server: this form's configuration goes up alone, with its own data
    // folder's name, and its rule set counts as added.
    if (!serverText) {
        plan.merged = ReceiverConfigText(project);
        plan.added.push_back(project.label);
        plan.dataName = project.dataName;
        return plan;
    }
    plan.serverText = *serverText;
    plan.existing = HasPublishMark(*serverText) ? ConfigPlan::Existing::Published : ConfigPlan::Existing::EditedByHand;
    const std::string body = WithoutMark(*serverText);
    const std::vector<std::string> before = RuleSetLabels(body);
    ReceiverConfig config = project;
    // The posts stay where the form mailer keeps them.
    if (const std::optional<std::string> name = SharedValue(body, "data_name"); name && !name->empty())
        config.dataName = *name;
    // MergeReceiverConfig writes the merged text and its notes into the plan and says whether the
    // server's text has a shape it can merge.
    plan.mergeable = MergeReceiverConfig(body, config, plan.merged, plan.notes);
    if (!plan.mergeable) {
        // Not in the shape this program writes: what this form would write, for the user to compare.
        plan.existing = ConfigPlan::Existing::EditedByHand;
        plan.merged = ReceiverConfigText(config);
    }
    // This form's own set counts as replaced, and an empty label never does. The others count as
    // kept only when merged, because the unmergeable case's text holds this form's set alone.
    for (const std::string& label : before) {
        if (label == project.label && !project.label.empty()) plan.replaced.push_back(label);
        else if (plan.mergeable) plan.kept.push_back(label);
    }
    if (!Contains(plan.replaced, project.label)) plan.added.push_back(project.label);
    // Differences are taken against the project as it stands, not the copy given the server's data
    // name. Each starts unagreed, so nothing shared changes until the user sets `change`.
    for (const SharedValueDifference& difference : SharedValueDifferences(body, project)) plan.shared.push_back({difference, false});
    // Read back from the merged text, because that is what will serve; it is empty when the text
    // holds no data_name.
    plan.dataName = SharedValue(plan.merged, "data_name").value_or("");
    return plan;
}

ConfigUpload ConfigToUpload(const ConfigPlan& plan) {
    std::string text = plan.merged;
    // Only the differences the user agreed to are written over the merged text.
    for (const ConfigPlan::Shared& shared : plan.shared)
        if (shared.change) text = WithSharedValue(text, shared.difference.key, shared.difference.project);
    ConfigUpload upload;
    // None and Published may be replaced. EditedByHand may be replaced only when the user agreed
    // to update it.
    const bool replaceable = plan.existing != ConfigPlan::Existing::EditedByHand || plan.updateEdited;
    if (replaceable) {
        upload.configPhp = WithPublishMark(text);
        // Written again exactly as it stands: nothing goes up.
        if (*upload.configPhp == plan.serverText) upload.configPhp.reset();
    } else {
        // The kept file stays untouched; the proposal goes beside it without a mark, so it never
        // passes as a publish's own file.
        upload.configNewPhp = text;
    }
    return upload;
}

}  // namespace mq
