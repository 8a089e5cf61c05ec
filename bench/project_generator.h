// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds benchmark projects of any size: the fields cycle through every kind,
// checkbox lists carry three boxes each, and every text property is filled so
// the files have realistic weight.
#include "model/document.h"

namespace mqbench {

mq::Document MakeProject(int fieldCount);

// A project whose weight lies in its texts rather than its fields: a few fields, and
// the mail text, the introduction and the closing text of about `bytes` together, in
// lines of prose.
mq::Document MakeTextProject(size_t bytes);

}  // namespace mqbench
