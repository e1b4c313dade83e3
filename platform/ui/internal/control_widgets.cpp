// Beside its header so that the build generates the widgets' meta-object code.
#include "platform/ui/internal/control_widgets.h"
