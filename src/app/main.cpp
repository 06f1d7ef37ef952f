#include "app/application_views.h"
#include "host/host.h"
#include "shell/app_shell.h"
#include "shell/page_registry.h"

int main(int argc, char** argv) {
  tavelo::registerApplicationViews();
  tavelo::setRootViewFactory([](tavelo::AppStore& store, tavelo::Platform& platform) {
    return new tavelo::AppShell(store, platform);
  });
  return tavelo::runApplication(argc, argv);
}
