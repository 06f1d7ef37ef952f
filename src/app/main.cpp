#include "app/application_views.h"
#include "health/CalmPage.h"
#include "host/host.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"
#include "shell/ui/emoji_icon.h"

int main(int argc, char** argv) {
  tavelo::registerApplicationViews();
  // The sidebar's emoji, drawn at the first start, are read back at the next ones.
  tavelo::ui::setEmojiCacheFolder(tavelo::defaultCacheFolder() / "emoji");
  tavelo::setRootViewFactory([](tavelo::AppStore& store, tavelo::Platform& platform) {
    auto* shell = new tavelo::AppShell(store, platform);
    // The eye-rest and posture reminders run as long as the window does.
    new tavelo::CalmReminders(store, platform, shell);
    return shell;
  });
  return tavelo::runApplication(argc, argv);
}
