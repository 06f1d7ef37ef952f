#pragma once

namespace tavelo {

// Puts every view of the application in the shell's registry: the pages, the start-of-day tasks
// and the lock screen. The one place that joins the features to the shell.
void registerApplicationViews();

} // namespace tavelo
