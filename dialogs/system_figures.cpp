/*
 * Keeps the replaceable source of the system figures and falls back to one shared
 * LayerSystemFigures while none is set.
 */
#include "dialogs/system_figures.h"

#include "dialogs/layer_system_figures.h"

namespace dialogs {

namespace {

SystemFigures*& installed()
{
    static SystemFigures* figures = nullptr;
    return figures;
}

}

void set_system_figures(SystemFigures* figures)
{
    installed() = figures;
}

SystemFigures& system_figures()
{
    static LayerSystemFigures layer;
    return installed() ? *installed() : layer;
}

}
