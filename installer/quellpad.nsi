; The Quellpad setup: one script for both architectures.
;
;   makensis -DARCH=x86|amd64 -DSRCDIR=<folder with the programs> \
;            -DVERSION=<x.y.z> -DCOMPANY=<name> -DOUTFILE=<setup.exe> installer/quellpad.nsi
;
; VERSION and COMPANY are the build's (cmake/WindowsResources.cmake), as in
; every program it carries.
;
; x86 is the shipped setup with the 32-bit programs; amd64 its twin with the
; 64-bit ones. The optional programs go into the setup only when SRCDIR holds
; them, so the setup always matches the build it was made from.
;
; Command line (besides the usual /S and /D=folder):
;   setup:       /COMPONENTS=hotkey,display,color,power   chooses the companions
;                (silent installs included) instead of the defaults;
;                /WINDOWSBRIGHTNESS=1|0 turns the brightness row's use of
;                Windows' display brightness on or off
;   uninstaller: /REMOVESETTINGS   also removes the user's settings

Unicode true
!ifndef ARCH
  !error "ARCH must be x86 or amd64"
!endif
!ifndef SRCDIR
  !error "SRCDIR must name the folder with the programs"
!endif
!ifndef VERSION
  !error "VERSION must be the build's version"
!endif
!ifndef COMPANY
  !error "COMPANY must be the build's company name"
!endif
!ifndef OUTFILE
  !define OUTFILE "quellpad-setup.exe"
!endif
Target ${ARCH}-unicode

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinVer.nsh"
!include "Sections.nsh"
!include "WordFunc.nsh"

!define PRODUCT "Quellpad"
!define OWN_KEY "Software\Quellpad"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellpad"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The display service the panel creates.
!define DISPLAY_CLSID "{7160A13D-73DA-4CEA-95B9-37356478588A}"

; What the build made; the panel and its command-line control always.
!if /FileExists "${SRCDIR}\quellpad-hotkey.exe"
  !define HAVE_HOTKEY
!endif
!if /FileExists "${SRCDIR}\quellpad-display-service.dll"
  !define HAVE_DISPLAY
!endif
!if /FileExists "${SRCDIR}\quellpad-color.exe"
  !define HAVE_COLOR
!endif
!if /FileExists "${SRCDIR}\quellpad-power.exe"
  !define HAVE_POWER
!endif

Name "${PRODUCT}"
OutFile "${OUTFILE}"
!if ${ARCH} == amd64
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
; An upgrade goes where the last install went.
InstallDirRegKey HKLM "${OWN_KEY}" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" ""

!define MUI_ICON "../skin/icon128.ico"
!define MUI_UNICON "../skin/icon128.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} starts with every session from now on. Press the notebook's panel key, or Ctrl+Alt+Q with the hot-key service, to show it."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartInstalledPrograms
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Var previousComponents  ; what the last install chose, empty on a first install
Var waited

; ---- ending the running programs ------------------------------------------

; Runs PROGRAM with "quit" from DIR when it is there and its window (CLASS,
; TITLE) exists: each program finds its running copy by that window and asks
; it to end, so without the window there is nothing to start it for.
!macro QuitFrom DIR PROGRAM CLASS TITLE
  FindWindow $1 "${CLASS}" "${TITLE}"
  ${If} $1 <> 0
  ${AndIf} ${FileExists} "${DIR}\${PROGRAM}"
    nsExec::Exec '"${DIR}\${PROGRAM}" quit'
    Pop $0
  ${EndIf}
!macroend

; Waits, at most 10 s, until FILE can be opened for writing: a running
; program's file cannot.
!macro WaitWritable FILE
  ${If} ${FileExists} "${FILE}"
    StrCpy $waited 0
    ${Do}
      ClearErrors
      FileOpen $1 "${FILE}" a
      ${IfNot} ${Errors}
        FileClose $1
        ${Break}
      ${EndIf}
      ${If} $waited >= 100
        DetailPrint "${FILE} is still in use"
        ${Break}
      ${EndIf}
      Sleep 100
      IntOp $waited $waited + 1
    ${Loop}
  ${EndIf}
!macroend

!macro WaitPanelGone
  StrCpy $waited 0
  ${Do}
    FindWindow $1 "CQuellpad" "Quellpad"
    ${If} $1 = 0
    ${OrIf} $waited >= 100
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $waited $waited + 1
  ${Loop}
!macroend

!macro EndPrograms UN
Function ${UN}EndPrograms
  ; The panel first: the companions may be what it talks to.
  !insertmacro QuitFrom "$INSTDIR" "quellpadctl.exe" "CQuellpad" "Quellpad"
  !insertmacro WaitPanelGone
  !insertmacro QuitFrom "$INSTDIR" "quellpad-hotkey.exe" "QuellpadHotkey" "QuellpadHotkey"
  !insertmacro QuitFrom "$INSTDIR" "quellpad-color.exe" "TINTARO" "TINTARO"
  !insertmacro QuitFrom "$INSTDIR" "quellpad-power.exe" "OHMBERRY" "OhmBerry"
  !insertmacro WaitWritable "$INSTDIR\quellpad.exe"
  !insertmacro WaitWritable "$INSTDIR\quellpad-hotkey.exe"
  !insertmacro WaitWritable "$INSTDIR\quellpad-color.exe"
  !insertmacro WaitWritable "$INSTDIR\quellpad-power.exe"
FunctionEnd
!macroend
!insertmacro EndPrograms ""
!insertmacro EndPrograms "un."

; ---- the power schemes of the power manager (Vista and later) -------------

; Creates scheme GUID named NAME, a copy of SOURCE (or of the balanced scheme
; where SOURCE is missing), unless it exists. Those created are recorded so
; that the uninstaller removes only them.
!macro EnsurePowerScheme GUID SOURCE NAME
  System::Call 'powrprof::PowerReadFriendlyName(p 0, g "${GUID}", p 0, p 0, p 0, *i 0 r1) i .r0'
  ${If} $0 != 0
    System::Call '*(&g16 "${GUID}") p .r2'
    System::Call '*(p r2) p .r3'
    System::Call 'powrprof::PowerDuplicateScheme(p 0, g "${SOURCE}", p r3) i .r0'
    ${If} $0 != 0
      System::Call 'powrprof::PowerDuplicateScheme(p 0, g "{381B4222-F694-41F0-9685-FF5BB260DF2E}", p r3) i .r0'
    ${EndIf}
    System::Free $3
    System::Free $2
    ${If} $0 == 0
      StrLen $1 "${NAME}"
      IntOp $1 $1 + 1
      IntOp $1 $1 * 2
      System::Call 'powrprof::PowerWriteFriendlyName(p 0, g "${GUID}", p 0, p 0, w "${NAME}", i r1) i .r0'
      WriteRegStr HKLM "${OWN_KEY}\CreatedPowerSchemes" "${GUID}" "${NAME}"
      DetailPrint "Power scheme created: ${NAME}"
    ${Else}
      DetailPrint "Power scheme ${NAME} could not be created ($0)"
    ${EndIf}
  ${EndIf}
!macroend

; ---- components --------------------------------------------------------------

Section "-Ending the running programs"
  SetShellVarContext all
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  Call EndPrograms
SectionEnd

Section "Quellpad panel (required)" SecPanel
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${SRCDIR}\quellpad.exe"
  File "${SRCDIR}\quellpadctl.exe"
  WriteRegStr HKLM "${RUN_KEY}" "Quellpad" '"$INSTDIR\quellpad.exe"'
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\quellpad.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Show or hide ${PRODUCT}.lnk" "$INSTDIR\quellpadctl.exe" "toggle" "$INSTDIR\quellpad.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"
SectionEnd

!ifdef HAVE_HOTKEY
Section "Hot-key service (Ctrl+Alt+Q)" SecHotkey
  SetOutPath "$INSTDIR"
  File "${SRCDIR}\quellpad-hotkey.exe"
  WriteRegStr HKLM "${RUN_KEY}" "Quellpad hot-key service" '"$INSTDIR\quellpad-hotkey.exe"'
SectionEnd
!endif

!ifdef HAVE_DISPLAY
Section "Display service (resolution buttons)" SecDisplay
  SetOutPath "$INSTDIR"
  File "${SRCDIR}\quellpad-display-service.dll"
  ClearErrors
  RegDLL "$INSTDIR\quellpad-display-service.dll"
  ${If} ${Errors}
    DetailPrint "The display service could not be registered"
  ${EndIf}
SectionEnd
!endif

!ifdef HAVE_COLOR
Section "Colour engine (colour modes, Windows XP)" SecColor
  SetOutPath "$INSTDIR"
  File "${SRCDIR}\quellpad-color.exe"
  WriteRegStr HKLM "${RUN_KEY}" "Quellpad colour engine" '"$INSTDIR\quellpad-color.exe"'
SectionEnd
!endif

!ifdef HAVE_POWER
Section "Power manager (power modes)" SecPower
  SetOutPath "$INSTDIR"
  File "${SRCDIR}\quellpad-power.exe"
  WriteRegStr HKLM "${RUN_KEY}" "Quellpad power manager" '"$INSTDIR\quellpad-power.exe"'
  ${If} ${AtLeastWinVista}
    !insertmacro EnsurePowerScheme "{512A6AC6-EFC1-4441-85C9-CCCF29B69CD2}" "{8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C}" "High Performance Mode"
    !insertmacro EnsurePowerScheme "{78DFEB2F-E5A8-40DD-80B5-D35C5DD37A26}" "{381B4222-F694-41F0-9685-FF5BB260DF2E}" "Entertainment Mode"
    !insertmacro EnsurePowerScheme "{8833FF12-FEEE-4F7D-8A41-AF7DDA3AFAE6}" "{381B4222-F694-41F0-9685-FF5BB260DF2E}" "Quiet Office Mode"
    !insertmacro EnsurePowerScheme "{DF011ED9-9131-49B9-8090-46963CFB65CE}" "{A1841308-3541-4FAB-BC81-F71556F20B4A}" "Battery Saving Mode"
  ${EndIf}
SectionEnd
!endif

; ---- brightness through Windows (Vista and later) -----------------------------

; Without the notebook's brightness driver the panel's brightness row can use
; the display brightness Windows itself offers (WMI), when the user's
; "UseWindowsBrightness" in the panel's own key is non-zero. Chosen by
; default on Vista and later where the driver's device cannot be opened; an
; install over an earlier one keeps the user's value; /WINDOWSBRIGHTNESS=1|0
; decides instead. Left unchosen, a value already there is set to 0.
!define BRIGHTNESS_KEY "Software\Brivanta"
!define BRIGHTNESS_VALUE "UseWindowsBrightness"
Section "Brightness through Windows where the notebook's driver is missing (Vista and later)" SecWindowsBrightness
  WriteRegDWORD HKCU "${BRIGHTNESS_KEY}" "${BRIGHTNESS_VALUE}" 1
SectionEnd

Section "-Brightness through Windows, not chosen"
  ${IfNot} ${SectionIsSelected} ${SecWindowsBrightness}
    ClearErrors
    ReadRegDWORD $0 HKCU "${BRIGHTNESS_KEY}" "${BRIGHTNESS_VALUE}"
    ${IfNot} ${Errors}
      WriteRegDWORD HKCU "${BRIGHTNESS_KEY}" "${BRIGHTNESS_VALUE}" 0
    ${EndIf}
  ${EndIf}
SectionEnd

Function ChooseWindowsBrightness
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/WINDOWSBRIGHTNESS=" $1
  ${If} ${Errors}
    ClearErrors
    ReadRegDWORD $1 HKCU "${BRIGHTNESS_KEY}" "${BRIGHTNESS_VALUE}"
    ${If} ${Errors}
      StrCpy $1 0
      ${If} ${AtLeastWinVista}
        ; The driver's device, opened as the panel opens it, without access.
        System::Call 'kernel32::CreateFile(t "\\.\VIVIVED", i 0, i 3, p 0, i 3, i 0, p 0) p .r2'
        ${If} $2 P= -1
          StrCpy $1 1
        ${Else}
          System::Call 'kernel32::CloseHandle(p r2)'
        ${EndIf}
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $1 <> 0
    !insertmacro SelectSection ${SecWindowsBrightness}
  ${Else}
    !insertmacro UnselectSection ${SecWindowsBrightness}
  ${EndIf}
FunctionEnd

!macro RememberSettingsOf NAME
  ClearErrors
  ${WordFind} ",$R2," ",${NAME}," "E*" $0
  ${If} ${Errors}
    StrCpy $R2 "$R2${NAME},"
  ${EndIf}
!macroend

; A companion chosen last time and not now is taken away; then the
; uninstaller and the entries that describe this install.
Section "-Finishing"
  StrCpy $R0 ""
  !ifdef HAVE_HOTKEY
    ${If} ${SectionIsSelected} ${SecHotkey}
      StrCpy $R0 "$R0hotkey,"
    ${Else}
      DeleteRegValue HKLM "${RUN_KEY}" "Quellpad hot-key service"
      Delete "$INSTDIR\quellpad-hotkey.exe"
    ${EndIf}
  !endif
  !ifdef HAVE_DISPLAY
    ${If} ${SectionIsSelected} ${SecDisplay}
      StrCpy $R0 "$R0display,"
    ${ElseIf} ${FileExists} "$INSTDIR\quellpad-display-service.dll"
      UnRegDLL "$INSTDIR\quellpad-display-service.dll"
      Delete "$INSTDIR\quellpad-display-service.dll"
    ${EndIf}
  !endif
  !ifdef HAVE_COLOR
    ${If} ${SectionIsSelected} ${SecColor}
      StrCpy $R0 "$R0color,"
    ${Else}
      DeleteRegValue HKLM "${RUN_KEY}" "Quellpad colour engine"
      Delete "$INSTDIR\quellpad-color.exe"
    ${EndIf}
  !endif
  !ifdef HAVE_POWER
    ${If} ${SectionIsSelected} ${SecPower}
      StrCpy $R0 "$R0power,"
    ${Else}
      DeleteRegValue HKLM "${RUN_KEY}" "Quellpad power manager"
      Delete "$INSTDIR\quellpad-power.exe"
    ${EndIf}
  !endif

  ; Whose settings the user may have: those of every companion of ours
  ; installed here so far, for an uninstall asked to remove them.
  ReadRegStr $R2 HKLM "${OWN_KEY}" "SettingsOf"
  !ifdef HAVE_COLOR
    ${If} ${SectionIsSelected} ${SecColor}
      !insertmacro RememberSettingsOf color
    ${EndIf}
  !endif
  !ifdef HAVE_POWER
    ${If} ${SectionIsSelected} ${SecPower}
      !insertmacro RememberSettingsOf power
    ${EndIf}
  !endif
  WriteRegStr HKLM "${OWN_KEY}" "SettingsOf" "$R2"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${OWN_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${OWN_KEY}" "Components" "$R0"
  WriteRegStr HKLM "${OWN_KEY}" "Version" "${VERSION}"

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\quellpad.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPanel} "The panel and quellpadctl, its command-line control. Starts with every session."
  !ifdef HAVE_HOTKEY
    !insertmacro MUI_DESCRIPTION_TEXT ${SecHotkey} "Shows or hides the panel on Ctrl+Alt+Q. For machines without the notebook's own hot-key service."
  !endif
  !ifdef HAVE_DISPLAY
    !insertmacro MUI_DESCRIPTION_TEXT ${SecDisplay} "Switches the resolution for the panel's resolution buttons. Off when the notebook has its own display service."
  !endif
  !ifdef HAVE_COLOR
    !insertmacro MUI_DESCRIPTION_TEXT ${SecColor} "The colour presets of the panel's colour row (Windows XP). Off when the notebook has its own colour engine."
  !endif
  !ifdef HAVE_POWER
    !insertmacro MUI_DESCRIPTION_TEXT ${SecPower} "The power modes of the panel's power row, with their on-screen display. Off when the notebook has its own power manager."
  !endif
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; ---- choosing the defaults -----------------------------------------------------

; Sets or clears section SECTION: from /COMPONENTS= when given, else from
; the last install's choice on an upgrade, else DEFAULT (1 or 0).
!macro ChooseComponent SECTION NAME DEFAULT
  StrCpy $1 "${DEFAULT}"
  ${If} $R1 != ""
    StrCpy $1 0
    ClearErrors
    ${WordFind} ",$R1," ",${NAME}," "E*" $2
    ${IfNot} ${Errors}
      StrCpy $1 1
    ${EndIf}
  ${ElseIf} $previousComponents != ""
    StrCpy $1 0
    ClearErrors
    ${WordFind} ",$previousComponents" ",${NAME}," "E*" $2
    ${IfNot} ${Errors}
      StrCpy $1 1
    ${EndIf}
  ${EndIf}
  ${If} $1 = 1
    !insertmacro SelectSection ${SECTION}
  ${Else}
    !insertmacro UnselectSection ${SECTION}
  ${EndIf}
!macroend

; 1 in $0 when a vendor's program by this window class runs, or its
; machine-wide key exists. (The per-user keys hold the user's settings,
; which our own companions write too and which outlive an uninstall.)
!macro VendorPresent CLASS KEY
  StrCpy $0 0
  FindWindow $1 "${CLASS}"
  ${If} $1 <> 0
    StrCpy $0 1
  ${EndIf}
  ClearErrors
  EnumRegValue $1 HKLM "${KEY}" 0
  ${IfNot} ${Errors}
    StrCpy $0 1
  ${EndIf}
!macroend

Function .onInit
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  SetShellVarContext all
  ReadRegStr $previousComponents HKLM "${OWN_KEY}" "Components"
  ${If} $previousComponents != ""
    StrCpy $previousComponents ",$previousComponents"
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/COMPONENTS=" $R1
  ${If} ${Errors}
    StrCpy $R1 ""
  ${ElseIf} $R1 == ""
    StrCpy $R1 "none"
  ${EndIf}

  !ifdef HAVE_HOTKEY
    !insertmacro ChooseComponent ${SecHotkey} hotkey 1
  !endif
  !ifdef HAVE_DISPLAY
    ; The notebook's own display service: the class registered by a file
    ; other than ours.
    StrCpy $0 1
    ReadRegStr $1 HKCR "CLSID\${DISPLAY_CLSID}\InprocServer32" ""
    ReadRegStr $2 HKCR "CLSID\${DISPLAY_CLSID}\LocalServer32" ""
    ${If} $2 != ""
      StrCpy $0 0
    ${ElseIf} $1 != ""
    ${AndIf} $1 != "$INSTDIR\quellpad-display-service.dll"
      StrCpy $0 0
    ${EndIf}
    !insertmacro ChooseComponent ${SecDisplay} display $0
  !endif
  !ifdef HAVE_COLOR
    ; The panel shows its colour row on XP only.
    !insertmacro VendorPresent "TINTARO" "Software\ZEL0100"
    ${If} $0 = 0
    ${AndIfNot} ${AtLeastWinVista}
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
    !insertmacro ChooseComponent ${SecColor} color $0
  !endif
  !ifdef HAVE_POWER
    !insertmacro VendorPresent "OHMBERRY" "Software\TORQUA"
    IntOp $0 $0 !
    !insertmacro ChooseComponent ${SecPower} power $0
  !endif
  Call ChooseWindowsBrightness
FunctionEnd

; Started as the user who logged on, not with the setup's administrator
; rights: an elevated panel would not receive the hot-key service's messages.
Function StartInstalledPrograms
  StrCpy $0 ""
  ${If} ${AtLeastWinVista}
    StrCpy $0 '"$WINDIR\explorer.exe" '
  ${EndIf}
  !ifdef HAVE_POWER
    ${If} ${SectionIsSelected} ${SecPower}
      Exec '$0"$INSTDIR\quellpad-power.exe"'
    ${EndIf}
  !endif
  !ifdef HAVE_COLOR
    ${If} ${SectionIsSelected} ${SecColor}
      Exec '$0"$INSTDIR\quellpad-color.exe"'
    ${EndIf}
  !endif
  !ifdef HAVE_HOTKEY
    ${If} ${SectionIsSelected} ${SecHotkey}
      Exec '$0"$INSTDIR\quellpad-hotkey.exe"'
    ${EndIf}
  !endif
  Exec '$0"$INSTDIR\quellpad.exe"'
FunctionEnd

; ---- the uninstaller -------------------------------------------------------------

Section "un.${PRODUCT}" UnSecProgram
  SectionIn RO
  SetShellVarContext all
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  Call un.EndPrograms

  ${If} ${FileExists} "$INSTDIR\quellpad-display-service.dll"
    UnRegDLL "$INSTDIR\quellpad-display-service.dll"
  ${EndIf}

  ; The power schemes this setup created; the balanced one takes over
  ; when one of them is active.
  ClearErrors
  EnumRegValue $R0 HKLM "${OWN_KEY}\CreatedPowerSchemes" 0
  ${IfNot} ${Errors}
    System::Call 'powrprof::PowerGetActiveScheme(p 0, *p .r2) i .r0'
    StrCpy $3 ""
    ${If} $0 == 0
      System::Call 'ole32::StringFromGUID2(p r2, w .r3, i 40) i'
      System::Call 'kernel32::LocalFree(p r2)'
    ${EndIf}
    StrCpy $R1 0
    ${Do}
      ClearErrors
      EnumRegValue $R0 HKLM "${OWN_KEY}\CreatedPowerSchemes" $R1
      ${If} ${Errors}
      ${OrIf} $R0 == ""
        ${Break}
      ${EndIf}
      ${If} $R0 == $3
        System::Call 'powrprof::PowerSetActiveScheme(p 0, g "{381B4222-F694-41F0-9685-FF5BB260DF2E}") i'
      ${EndIf}
      System::Call 'powrprof::PowerDeleteScheme(p 0, g "$R0") i'
      IntOp $R1 $R1 + 1
    ${Loop}
  ${EndIf}

  DeleteRegValue HKLM "${RUN_KEY}" "Quellpad"
  DeleteRegValue HKLM "${RUN_KEY}" "Quellpad hot-key service"
  DeleteRegValue HKLM "${RUN_KEY}" "Quellpad colour engine"
  DeleteRegValue HKLM "${RUN_KEY}" "Quellpad power manager"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Show or hide ${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  ; Only our own files: whatever else the folder holds stays, and so does
  ; the folder then.
  Delete "$INSTDIR\quellpad.exe"
  Delete "$INSTDIR\quellpadctl.exe"
  Delete "$INSTDIR\quellpad-hotkey.exe"
  Delete "$INSTDIR\quellpad-display-service.dll"
  Delete "$INSTDIR\quellpad-color.exe"
  Delete "$INSTDIR\quellpad-power.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; Left alone unless asked for: the last resolution, and the colour preset
; and power step when our own colour engine or power manager was ever
; installed here to keep them (a notebook's own programs keep theirs in the
; same places).
Section /o "un.My settings (last resolution, brightness through Windows, colour preset, power step)" UnSecSettings
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  ReadRegStr $R0 HKLM "${OWN_KEY}" "SettingsOf"
  DeleteRegValue HKCU "Software\Brivanta" "LastDispMode"
  DeleteRegValue HKCU "Software\Brivanta" "UseWindowsBrightness"
  DeleteRegKey /ifempty HKCU "Software\Brivanta"
  ClearErrors
  ${WordFind} ",$R0" ",color," "E*" $0
  ${IfNot} ${Errors}
    DeleteRegValue HKCU "Software\ZEL0100" "TINTARO_MODE"
    DeleteRegKey /ifempty HKCU "Software\ZEL0100"
  ${EndIf}
  ClearErrors
  ${WordFind} ",$R0" ",power," "E*" $0
  ${IfNot} ${Errors}
    DeleteRegValue HKCU "Software\TORQUA" "CurrentStep"
    DeleteRegKey /ifempty HKCU "Software\TORQUA"
  ${EndIf}
SectionEnd

Section "-un.Own keys"
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  DeleteRegKey HKLM "${OWN_KEY}"
SectionEnd

Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
