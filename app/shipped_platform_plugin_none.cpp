#include <QString>

#include "app/shipped_platform_plugin.h"

QString ShippedPlatformPluginProblem() {
  return {};
}
