// Values of the running program that `expect` can read: the panel's state
// record, the shell's globals, the looks the panel window shows, and the
// process's exit status.
#include <algorithm>
#include <cstdlib>

#include "panel/layout.h"
#include "panel/row_table.h"
#include "panel/skin_catalogue.h"
#include "platform/host/clock.h"
#include "platform/host/screen.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
#include "tools/sim/panel_names.h"
#include "tools/sim/scenario.h"

namespace {

bool Dialog(CQuellpadDlg** dialog) {
    *dialog = theDialog;
    return *dialog != nullptr;
}

template <typename T>
Observable Field(const char* name, T PanelState::*member) {
    return Observable{name, [member](int, int64_t* value) {
                          CQuellpadDlg* dialog;
                          if (!Dialog(&dialog)) return false;
                          *value = static_cast<int64_t>(dialog->*member);
                          return true;
                      }};
}

template <typename T, size_t N>
Observable ArrayField(const char* name, T (PanelState::*member)[N]) {
    return Observable{name, [member](int index, int64_t* value) {
                          CQuellpadDlg* dialog;
                          if (!Dialog(&dialog) || index < 0 || index >= static_cast<int>(N)) return false;
                          *value = static_cast<int64_t>((dialog->*member)[index]);
                          return true;
                      }};
}

// A value whose index, or whose values, are the panel's rows or items.
Observable ByItem(Observable observable) {
    observable.indexName = &ItemNamed;
    return observable;
}
Observable ByRow(Observable observable) {
    observable.indexName = &RowNamed;
    return observable;
}
Observable OfRows(Observable observable) {
    observable.valueName = &RowNamed;
    return observable;
}
Observable OfItems(Observable observable) {
    observable.valueName = &ItemNamed;
    return observable;
}

Observable Global(const char* name, const int* variable) {
    return Observable{name, [variable](int, int64_t* value) {
                          *value = *variable;
                          return true;
                      }};
}

// ---- the drawn look of an item ----

// A pixel of a decoded image, top row first: blue, green, red, alpha.
struct Pixel {
    int b, g, r, a;
};
Pixel ImagePixel(SkinImage image, int x, int y) {
    int bpp = static_cast<int>(FreeImage_GetBPP(image));
    const BYTE* row = FreeImage_GetBits(image) +
                      static_cast<size_t>(FreeImage_GetHeight(image) - 1 - y) * FreeImage_GetPitch(image);
    const BYTE* at = row + x * (bpp / 8);
    return Pixel{at[0], at[1], at[2], bpp == 32 ? at[3] : 255};
}

// x * y / 255, rounded, as the blend does it.
int Scale(int x, int y) {
    int t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// How far the window's pixels at the item are from the background with the
// look's (premultiplied) image blended over it: the mean difference per
// channel, or -1 when the image or the place does not fit.
double Distance(const host::Image& drawn, SkinImage background, SkinImage look, int left, int top) {
    if (!background || !look) return -1;
    int width = static_cast<int>(FreeImage_GetWidth(look)), height = static_cast<int>(FreeImage_GetHeight(look));
    if (left < 0 || top < 0 || left + width > drawn.width || top + height > drawn.height ||
        left + width > static_cast<int>(FreeImage_GetWidth(background)) ||
        top + height > static_cast<int>(FreeImage_GetHeight(background)))
        return -1;
    long long total = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Pixel under = ImagePixel(background, left + x, top + y), over = ImagePixel(look, x, y);
            uint32_t seen = drawn.At(left + x, top + y);
            int expected[3] = {std::min(255, over.r + Scale(under.r, 255 - over.a)),
                               std::min(255, over.g + Scale(under.g, 255 - over.a)),
                               std::min(255, over.b + Scale(under.b, 255 - over.a))};
            int actual[3] = {static_cast<int>(seen >> 16 & 0xFF), static_cast<int>(seen >> 8 & 0xFF),
                             static_cast<int>(seen & 0xFF)};
            for (int c = 0; c < 3; ++c) total += std::abs(expected[c] - actual[c]);
        }
    return static_cast<double>(total) / (3.0 * width * height);
}

// The look item i shows on the panel window's surface: which of its four
// skin images, blended over the background at the item's place, the pixels
// there are; -1 when they are none of them (not drawn, or drawn elsewhere).
bool DrawnLook(int index, int64_t* value) {
    CQuellpadDlg* dialog;
    if (!Dialog(&dialog) || index < 0 || index >= kItemCount) return false;
    host::Image drawn;
    if (!host::CaptureWindow(dialog->m_hWnd, &drawn)) return false;
    constexpr double kMatch = 2.0;  // rounding of the blend, nothing more
    *value = -1;
    double best = kMatch + 1e-9;
    for (int look = Normal; look <= Disabled; ++look) {
        SkinImage image = IsKnob(index) ? skinCatalogue.KnobImage(look) : skinCatalogue.ButtonImage(index, look);
        double distance =
            Distance(drawn, skinCatalogue.Background(), image, dialog->itemX[index], dialog->itemY[index]);
        if (distance >= 0 && distance < best) {
            best = distance;
            *value = look;
        }
    }
    return true;
}

const ObservableRegistration fields[] = {
    ObservableRegistration(Field("fadeEnabled", &PanelState::fadeEnabled)),
    ObservableRegistration(Field("panelShown", &PanelState::panelShown)),
    ObservableRegistration(ByItem(ArrayField("itemEnabled[]", &PanelState::itemEnabled))),
    ObservableRegistration(ByRow(ArrayField("rowAvailable[]", &PanelState::rowAvailable))),
    ObservableRegistration(ByItem(ArrayField("itemX[]", &PanelState::itemX))),
    ObservableRegistration(ByItem(ArrayField("itemY[]", &PanelState::itemY))),
    ObservableRegistration(ByItem(ArrayField("itemWidth[]", &PanelState::itemWidth))),
    ObservableRegistration(ByItem(ArrayField("itemHeight[]", &PanelState::itemHeight))),
    ObservableRegistration(Field("grabDx", &PanelState::grabDx)),
    ObservableRegistration(Field("volumeStep", &PanelState::volumeStep)),
    ObservableRegistration(Field("volumeValue", &PanelState::volumeValue)),
    ObservableRegistration(Field("volumeMin", &PanelState::volumeMin)),
    ObservableRegistration(Field("volumeMax", &PanelState::volumeMax)),
    ObservableRegistration(Field("brightnessLevel", &PanelState::brightnessLevel)),
    ObservableRegistration(Field("colorMode", &PanelState::colorMode)),
    ObservableRegistration(Field("resolutionMode", &PanelState::resolutionMode)),
    ObservableRegistration(Field("powerMode", &PanelState::powerMode)),
    ObservableRegistration(OfRows(Field("focusRow", &PanelState::focusRow))),
    ObservableRegistration(OfItems(Field("activeItem", &PanelState::activeItem))),
    ObservableRegistration(Field("commitPending", &PanelState::commitPending)),
    ObservableRegistration(Field("pendingChoice", &PanelState::pendingChoice)),
    ObservableRegistration(Field("resolutionRowShown", &PanelState::resolutionRowShown)),
    ObservableRegistration(Field("colorRowShown", &PanelState::colorRowShown)),
    ObservableRegistration(Field("powerRowShown", &PanelState::powerRowShown)),
    ObservableRegistration(Global("vistaMode", &vistaMode)),
    ObservableRegistration(Global("panelLeft", &panelLeft)),
    ObservableRegistration(Global("panelTop", &panelTop)),
    ObservableRegistration(Global("panelWidth", &panelWidth)),
    ObservableRegistration(Global("panelHeight", &panelHeight)),
    ObservableRegistration(Global("keepHidden", &keepHidden)),
    ObservableRegistration(Global("autoHideArmed", &autoHideArmed)),
    ObservableRegistration(Global("captionDragging", &captionDragging)),
    ObservableRegistration(Global("knobWidth", &knobWidth)),
    ObservableRegistration(Global("knobHeight", &knobHeight)),
    ObservableRegistration(ByItem(Observable{"look[]", DrawnLook, {"Normal", "Focused", "Highlighted", "Disabled"}})),
    ObservableRegistration(Observable{"exit",
                                      [](int, int64_t* value) {
                                          if (!host::ProcessEnded()) return false;
                                          *value = host::ProcessExitStatus();
                                          return true;
                                      }}),
    ObservableRegistration(Observable{"time",
                                      [](int, int64_t* value) {
                                          *value = static_cast<int64_t>(host::Now());
                                          return true;
                                      }}),
};

}  // namespace
