#pragma once
// The project's own code names the class library's declarations (namespace Vcl), the control
// unit's free functions (namespace Surflix) and the height colours as the class library's
// programs do, without the namespace. Every file built with surflix_platform_internal includes
// this first, through the compiler, so no file repeats it. A program that uses only the installed
// headers qualifies them (Vcl::clRed, Surflix::Register()) and keeps its global names its own.
namespace Vcl {
}
namespace Surflix {
}
namespace ColorMaps {
class HeightColors;
}

using namespace Vcl;
using namespace Surflix;
using ColorMaps::HeightColors;
