// Values of the running program that `expect` can read: the panel's state
// record, the shell's globals, and the process's exit status.
#include "panel/item_looks.h"
#include "panel/layout.h"
#include "platform/host/clock.h"
#include "shell/quellpad_dlg.h"
#include "shell/shell_globals.h"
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

Observable Global(const char* name, const int* variable) {
    return Observable{name, [variable](int, int64_t* value) {
                          *value = *variable;
                          return true;
                      }};
}

const ObservableRegistration fields[] = {
    ObservableRegistration(Field("fadeEnabled", &PanelState::fadeEnabled)),
    ObservableRegistration(Field("panelShown", &PanelState::panelShown)),
    ObservableRegistration(ArrayField("itemEnabled[]", &PanelState::itemEnabled)),
    ObservableRegistration(ArrayField("rowAvailable[]", &PanelState::rowAvailable)),
    ObservableRegistration(ArrayField("itemX[]", &PanelState::itemX)),
    ObservableRegistration(ArrayField("itemY[]", &PanelState::itemY)),
    ObservableRegistration(ArrayField("itemWidth[]", &PanelState::itemWidth)),
    ObservableRegistration(ArrayField("itemHeight[]", &PanelState::itemHeight)),
    ObservableRegistration(Field("grabDx", &PanelState::grabDx)),
    ObservableRegistration(Field("volumeStep", &PanelState::volumeStep)),
    ObservableRegistration(Field("volumeValue", &PanelState::volumeValue)),
    ObservableRegistration(Field("volumeMin", &PanelState::volumeMin)),
    ObservableRegistration(Field("volumeMax", &PanelState::volumeMax)),
    ObservableRegistration(Field("brightnessLevel", &PanelState::brightnessLevel)),
    ObservableRegistration(Field("colorMode", &PanelState::colorMode)),
    ObservableRegistration(Field("resolutionMode", &PanelState::resolutionMode)),
    ObservableRegistration(Field("powerMode", &PanelState::powerMode)),
    ObservableRegistration(Field("focusRow", &PanelState::focusRow)),
    ObservableRegistration(Field("activeItem", &PanelState::activeItem)),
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
    // The look a paint draws item i in, as the state record stands now.
    ObservableRegistration(Observable{"look[]",
                                      [](int index, int64_t* value) {
                                          CQuellpadDlg* dialog;
                                          if (!Dialog(&dialog) || index < 0 || index >= kItemCount) return false;
                                          *value = ItemImageState(*dialog, index);
                                          return true;
                                      },
                                      {"Normal", "Focused", "Highlighted", "Disabled"}}),
    ObservableRegistration(Observable{"exit", [](int, int64_t* value) {
                                          if (!host::ProcessEnded()) return false;
                                          *value = host::ProcessExitStatus();
                                          return true;
                                      }}),
    ObservableRegistration(Observable{"time", [](int, int64_t* value) {
                                          *value = static_cast<int64_t>(host::Now());
                                          return true;
                                      }}),
};

}  // namespace
