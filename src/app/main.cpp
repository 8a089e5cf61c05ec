// SPDX-License-Identifier: GPL-3.0-or-later
// The designer: everything lives in the ui library, so tests run the same code.
#include "ui/application.h"

int main(int argc, char** argv) {
    return mq::ui::RunDesigner(argc, argv);
}
