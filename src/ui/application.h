#pragma once

namespace mq::ui {

// Start-up of the designer and its event loop; returns the exit code.
int RunDesigner(int argc, char** argv);

}  // namespace mq::ui
