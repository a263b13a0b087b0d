// The one header the program includes for Windows calls.
// On Windows it is the system's own headers; on the host it is the stand-in's
// declarations of exactly the calls the program makes (platform/host).
#pragma once

#ifdef _WIN32
#ifndef WINVER
#define WINVER 0x0501
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0501
#endif
#include <windows.h>
#include <windowsx.h>
#include <mmsystem.h>
#include <objbase.h>
#include <wtsapi32.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <oleauto.h>
#include <wbemcli.h>
#include <oleacc.h>
#include <cstdlib>
// Newer than the XP target the headers are set to; the program only hears it
// where the system sends it (8.1 and later).
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#else
#include <cstdlib>
#include "win32/types.h"
#include "win32/kernel.h"
#include "win32/user.h"
#include "win32/gdi.h"
#include "win32/com.h"
#include "win32/mmsystem.h"
#include "win32/audio.h"
#include "win32/display.h"
#include "win32/power.h"
#include "win32/wmi.h"
#include "win32/oleacc.h"
// The program ends itself with the run-time's exit (a second instance does);
// in the simulated notebook that ends the simulated process, not the host.
[[noreturn]] void HostRuntimeExit(int status);
#define exit(status) HostRuntimeExit(status)
#endif
