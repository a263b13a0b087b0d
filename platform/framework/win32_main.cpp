// The Windows entry point: hands the module instance to the framework and
// runs the application object.
#include "platform/framework/framework.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    AfxSetInstanceHandle(instance);
    return AfxWinMain();
}
