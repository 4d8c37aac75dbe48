#include "platform/Ui.h"

#include "platform/Input.h"
#include "platform/Scene.h"

namespace rb {

void Ui::dispatch(Scene& /*scene*/, Input& /*input*/) {}

}  // namespace rb
