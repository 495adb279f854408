/*
 * Clones the toast template under its container and writes the message into the clone's label.
 */
#include "engagement/LumoToast.h"

#include "engagement/LumoItemToast.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {

void LumoToast::MakeToast(const std::string& message) {
  GameObject* tmpl = templateItemToast.get();
  // Without a template the message is dropped silently.
  if (!tmpl) return;
  GameObject& toast = scene().Instantiate(*tmpl, parentToast.get());
  if (auto* item = toast.GetComponentInChildren<LumoItemToast>(true))
    if (Label* label = item->textMessage.get()) label->text = message;
}

}  // namespace vantor
