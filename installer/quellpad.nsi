; The Quellpad setup: one script for both architectures.
;
;   makensis -DARCH=x86|amd64 -DSRCDIR=<folder with the programs> \
;            -DVERSION=<x.y.z.n> -DCOMPANY=<name> -DOUTFILE=<setup.exe> installer/quellpad.nsi
;
; VERSION and COMPANY are the build's (cmake/WindowsResources.cmake), as in
; every program it carries; the fourth field of VERSION is the build number.
;
; x86 is the shipped setup with the 32-bit programs; amd64 its twin with the
; 64-bit ones. The optional programs go into the setup only when SRCDIR holds
; them, so the setup always matches the build it was made from.
;
; Command line (besides the usual /S and /D=folder):
;   setup:       /COMPONENTS=hotkey,display,color,power   chooses the companions
;                (silent installs included) instead of the defaults; an
;                unknown name stops the setup;
;                /WINDOWSBRIGHTNESS=1|0 turns the brightness row's use of
;                Windows' display brightness on or off for every user
;                (anything else stops the setup);
;                /ALLOWDOWNGRADE installs over a newer version without
;                asking (silently, the setup stops instead);
;                /D=folder also quoted ("/D=C:\Deploy Target\Quellpad"), a
;                full path that is not a drive's root nor a file, of at
;                most LONGEST_FOLDER characters
;   uninstaller: /REMOVESETTINGS   also removes the user's settings
;
; Exit codes of both: 0 done; 3010 done, but a file in use is replaced or
; removed when Windows starts again; 1 cancelled; 2 stopped (not an
; administrator, another setup or uninstaller of ours running, an unknown
; companion or option value, a folder it cannot use, a newer version
; installed, a file in use that cannot be replaced, an earlier install that
; could not be removed, an uninstaller outside an install folder).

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
!define RUNONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"
; Where each user turns a Start-up entry off for their own account (Windows 8 on).
!define STARTUP_APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved"
; The display service the panel creates.
!define DISPLAY_CLSID "{7160A13D-73DA-4CEA-95B9-37356478588A}"
!define CLASS_KEY "Software\Classes\CLSID\${DISPLAY_CLSID}"
; A name of our own: the folder chosen may hold other programs' files.
!define UNINSTALLER "quellpad-uninstall.exe"
; Every folder installed into whose uninstall is not complete, a value each
; (the folder's full long name, the version): an uninstaller runs only in one.
!define FOLDERS_KEY "${OWN_KEY}\Folders"
; One setup or uninstaller at a time; one that a setup runs itself (the
; earlier install's uninstaller) finds this set.
!define MUTEX_NAME "Global\QuellpadSetup"
!define MUTEX_HELD "QUELLPAD_SETUP_RUNNING"
; What setups before this one called it.
!define EARLIER_UNINSTALLER "uninstall.exe"

; ---- the companions ------------------------------------------------------------

; Every companion, a row each, in the order of the components page. Each
; place that acts on every companion inserts WHAT once per row with these
; attributes:
;   NAME         its name in /COMPONENTS=, "Components" and "SettingsOf"
;   FILE         its file, in SRCDIR and in $INSTDIR
;   CLASS TITLE  the window by which its running copy is found and ended
;                ("": it has none, it runs in the panel)
;   RUN          its Start-up entry in RUN_KEY ("": none, it is registered)
;   VENDOR       the key of the notebook maker's own part of its kind: in
;                HKLM a sign that the part is there, in HKCU the user's
;                settings, which ours keeps there too ("": no such key)
;   SETTING      the user's setting in VENDOR that ours keeps ("": none)
;   LABEL        its component's title
;   DESCRIPTION  its component's description
; What only one companion does is in macros named after it (Install_NAME,
; Remove_NAME, MakersPart_NAME, Default_NAME, Uninstall_NAME), inserted
; where defined.
!macro FOR_EACH_COMPANION WHAT
  !insertmacro ${WHAT} hotkey quellpad-hotkey.exe QuellpadHotkey QuellpadHotkey "Quellpad hot-key service" "" "" \
    "Hot-key service (Ctrl+Alt+Q)" \
    "Shows or hides the panel on Ctrl+Alt+Q and from its icon in the notification area (a click; its menu hides the icon or exits). For machines without the notebook's own hot-key service."
  !insertmacro ${WHAT} display quellpad-display-service.dll "" "" "" "" "" \
    "Display service (resolution buttons)" \
    "Switches the resolution for the panel's resolution buttons. Off when the notebook has its own display service."
  !insertmacro ${WHAT} color quellpad-color.exe TINTARO TINTARO "Quellpad colour engine" "Software\ZEL0100" TINTARO_MODE \
    "Colour engine (colour modes, Windows XP)" \
    "The colour presets of the panel's colour row (Windows XP). Off when the notebook has its own colour engine."
  !insertmacro ${WHAT} power quellpad-power.exe OHMBERRY OhmBerry "Quellpad power manager" "Software\TORQUA" CurrentStep \
    "Power manager (power modes)" \
    "The power modes of the panel's power row, with their on-screen display. Off when the notebook has its own power manager."
!macroend

; What the build made (HAVE_NAME); the panel and its command-line control
; always.
!macro CheckBuilt NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !if /FileExists "${SRCDIR}\${FILE}"
    !define HAVE_${NAME}
  !endif
!macroend
!insertmacro FOR_EACH_COMPANION CheckBuilt

; COMPANION_NAMES, the names as the setup's messages list them: "a, b and c".
!macro ListName NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifdef LAST_COMPANION_NAME
    !ifdef COMPANION_NAMES
      !define /redef COMPANION_NAMES "${COMPANION_NAMES}, ${LAST_COMPANION_NAME}"
    !else
      !define COMPANION_NAMES "${LAST_COMPANION_NAME}"
    !endif
  !endif
  !define /redef LAST_COMPANION_NAME ${NAME}
!macroend
!insertmacro FOR_EACH_COMPANION ListName
!define /redef COMPANION_NAMES "${COMPANION_NAMES} and ${LAST_COMPANION_NAME}"
!undef LAST_COMPANION_NAME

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

VIProductVersion "${VERSION}"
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

Var previousComponents  ; ",", then what the last install chose; empty on a first install
Var earlierDir          ; where the last install went, empty on a first install
Var waited
Var inUse
Var owner               ; uninstaller: 1 when the setup's key describes this folder
Var brightnessOfUser    ; 1 when an earlier setup kept the brightness choice in HKCU
Var uninstallerLater    ; uninstaller: 1 when its own file goes at the restart

; ---- ending the running programs ------------------------------------------

; $R9, a folder or a file, by its full long name: the part that exists as
; the system names it, the rest as given. Compared with what the registry
; holds, "C:\PROGRA~1\Quellpad" is "C:\Program Files\Quellpad".
!macro LongPath UN
Function ${UN}LongPath
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $1 $R9
  StrCpy $2 ""
  ${Do}
    StrCpy $3 ""
    System::Call 'kernel32::GetLongPathNameW(w r1, w .r3, i ${NSIS_MAX_STRLEN}) i .r0'
    ${If} $0 > 0
    ${AndIf} $0 < ${NSIS_MAX_STRLEN}
      StrCpy $0 $3 "" -1
      ${If} $0 == "\"
        StrCpy $3 $3 -1
      ${EndIf}
      StrCpy $R9 "$3$2"
      ${Break}
    ${EndIf}
    ; The last name aside, the rest looked up.
    StrLen $0 $1
    ${Do}
      IntOp $0 $0 - 1
      ${If} $0 < 0
        ${Break}
      ${EndIf}
      StrCpy $3 $1 1 $0
    ${LoopUntil} $3 == "\"
    ${If} $0 < 3
      ${Break}
    ${EndIf}
    StrCpy $3 $1 "" $0
    StrCpy $2 "$3$2"
    StrCpy $1 $1 $0
  ${Loop}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro LongPath ""
!insertmacro LongPath "un."

; 1 in $5 when window $1 belongs to a process whose program is NAME in this
; install's folder or the last install's: ours, not the maker's program of
; the same window class. The program's file by the name the system gives
; the process, long, as $INSTDIR is.
!macro WindowIsOurs NAME
  StrCpy $5 0
  StrCpy $8 ""
  System::Call 'user32::GetWindowThreadProcessId(p r1, *i .r6) i'
  ; Vista and later (any process, either architecture); XP: PSAPI.
  System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r6) p .r7'
  ${If} $7 P<> 0
    System::Call 'kernel32::QueryFullProcessImageNameW(p r7, i 0, w .r8, *i ${NSIS_MAX_STRLEN}) i .r6'
    ${If} $6 = 0
      StrCpy $8 ""
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r7)'
  ${EndIf}
  ${If} $8 == ""
    System::Call 'user32::GetWindowThreadProcessId(p r1, *i .r6) i'
    System::Call 'kernel32::OpenProcess(i 0x0410, i 0, i r6) p .r7'
    ${If} $7 P<> 0
      System::Call 'psapi::GetModuleFileNameExW(p r7, p 0, w .r8, i ${NSIS_MAX_STRLEN}) i .r6'
      ${If} $6 = 0
        StrCpy $8 ""
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r7)'
    ${EndIf}
  ${EndIf}
  ${If} $8 != ""
    System::Call 'kernel32::GetLongPathNameW(w r8, w .r7, i ${NSIS_MAX_STRLEN}) i .r6'
    ${If} $6 > 0
      StrCpy $8 $7
    ${EndIf}
    ${If} $8 == "$INSTDIR\${NAME}"
      StrCpy $5 1
    ${ElseIf} $earlierDir != ""
    ${AndIf} $8 == "$earlierDir\${NAME}"
      StrCpy $5 1
    ${EndIf}
  ${EndIf}
!macroend

; Asks every top-level window of CLASS and TITLE whose program is ours
; (PROGRAM, WindowIsOurs) to end, with MESSAGE and WPARAM as the program's
; own quit does; $R8 counts them. The same class may be the notebook maker's
; program (its colour engine, its power manager): that one runs on. POST 0
; only counts.
!macro EndOurWindows CLASS TITLE PROGRAM MESSAGE WPARAM POST
  StrCpy $R8 0
  StrCpy $9 0
  ${Do}
    System::Call 'user32::FindWindowExW(p 0, p r9, w "${CLASS}", w "${TITLE}") p .r9'
    ${If} $9 P= 0
      ${Break}
    ${EndIf}
    StrCpy $1 $9
    !insertmacro WindowIsOurs ${PROGRAM}
    ${If} $5 = 1
      IntOp $R8 $R8 + 1
      !if ${POST} = 1
        System::Call 'user32::PostMessageW(p r9, i ${MESSAGE}, p ${WPARAM}, p 0) i'
      !endif
    ${EndIf}
  ${Loop}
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

; The panel's own quit request (that of quellpadctl quit: UM_PANEL_QUIT,
; kQuitCode).
!macro EndPanel POST
  !insertmacro EndOurWindows "CQuellpad" "Quellpad" "quellpad.exe" 0x0490 0x5157 ${POST}
!macroend
!macro WaitPanelGone
  StrCpy $waited 0
  ${Do}
    !insertmacro EndPanel 0
    ${If} $R8 = 0
    ${OrIf} $waited >= 100
      ${Break}
    ${EndIf}
    Sleep 100
    IntOp $waited $waited + 1
  ${Loop}
!macroend

; Only the companions with a window of their own run as programs (the display
; service runs in the panel): those are ended (their quit is WM_CLOSE), and
; their files waited for.
!macro QuitCompanion NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !if "${CLASS}" != ""
    !insertmacro EndOurWindows "${CLASS}" "${TITLE}" "${FILE}" 0x0010 0 1
  !endif
!macroend
!macro WaitCompanionWritable NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !if "${CLASS}" != ""
    !insertmacro WaitWritable "$INSTDIR\${FILE}"
  !endif
!macroend

!macro EndPrograms UN
Function ${UN}EndPrograms
  ; The panel first: the companions may be what it talks to.
  !insertmacro EndPanel 1
  !insertmacro WaitPanelGone
  !insertmacro FOR_EACH_COMPANION QuitCompanion
  !insertmacro WaitWritable "$INSTDIR\quellpad.exe"
  !insertmacro FOR_EACH_COMPANION WaitCompanionWritable
FunctionEnd
!macroend
!insertmacro EndPrograms ""
!insertmacro EndPrograms "un."

; One setup or uninstaller at a time: two at once would share the entries
; named alike (the Start-up entries, the Add/Remove Programs entry, the
; class) between two folders. The second stops. The handle is held until
; the process ends.
!macro OneAtATime WHAT
  ReadEnvStr $0 ${MUTEX_HELD}
  ${If} $0 == ""
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${MUTEX_NAME}") p .r1 ?e'
    Pop $0
    ${If} $1 P= 0
    ${OrIf} $0 = 183  ; ERROR_ALREADY_EXISTS
      MessageBox MB_OK|MB_ICONSTOP "Another ${PRODUCT} setup or uninstaller is running. Let it finish, then start ${WHAT} again." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
!macroend

; ---- an administrator's work ----------------------------------------------

; A limited account (XP has no elevation prompt) could write none of the
; files and keys: the setup and the uninstaller stop at once.
!macro RequireAdministrator WHAT
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "${WHAT} needs an administrator's account. Log on as an administrator (or start it with Run as) and try again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; A folder so long that a file of ours in it (the longest: the display
; service beside its replacement, "\quellpad-display-service.dll.new") would
; pass MAX_PATH: Windows could neither start nor register what is there.
!define LONGEST_FOLDER 226
!macro RefuseLongFolder FOLDER
  StrLen $0 "${FOLDER}"
  ${If} $0 > ${LONGEST_FOLDER}
    MessageBox MB_OK|MB_ICONSTOP "The folder's name is $0 characters long; Windows cannot start programs from a folder of more than ${LONGEST_FOLDER}. Choose a shorter one. Nothing was installed." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; Stops the setup over a command line it cannot follow: MESSAGE, exit 2.
!macro RefuseCommandLine MESSAGE
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  SetErrorLevel 2
  Quit
!macroend

; ---- files in use ------------------------------------------------------------

; 1 in $inUse when FILE exists and cannot be opened for writing.
!macro CheckInUse FILE
  StrCpy $inUse 0
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $1 "${FILE}" a
    ${If} ${Errors}
      StrCpy $inUse 1
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend

; Puts NAME from the build into $INSTDIR. One still in use (its program
; did not end: it runs on another desktop or in another session) goes in
; beside it and replaces it when Windows starts again (the reboot flag, exit
; code 3010); where Windows cannot do that, the setup stops.
!macro InstallFile NAME
  !insertmacro CheckInUse "$INSTDIR\${NAME}"
  ${If} $inUse = 1
    File "/oname=${NAME}.new" "${SRCDIR}\${NAME}"
    ClearErrors
    Rename /REBOOTOK "$INSTDIR\${NAME}.new" "$INSTDIR\${NAME}"
    ${If} ${Errors}
      Delete "$INSTDIR\${NAME}.new"
      DetailPrint "${NAME} is in use and cannot be replaced"
      MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\${NAME} is in use and cannot be replaced. End ${PRODUCT} (on every desktop and for every user) and run the setup again." /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    DetailPrint "${NAME} is in use: the new one replaces it when Windows starts again"
  ${Else}
    File "${SRCDIR}\${NAME}"
  ${EndIf}
!macroend

; ---- what belongs to this install ----------------------------------------------

; Deletes the Start-up entry NAME where it starts a program of $INSTDIR: a
; copy installed elsewhere keeps its own.
!macro DeleteOwnRunValue NAME
  ReadRegStr $0 HKLM "${RUN_KEY}" "${NAME}"
  StrLen $1 '"$INSTDIR\'
  StrCpy $2 $0 $1
  ${If} $2 == '"$INSTDIR\'
    DeleteRegValue HKLM "${RUN_KEY}" "${NAME}"
  ${EndIf}
!macroend

; Adds the size of NAME in $INSTDIR, if there, to $R5 (bytes).
!macro AddSizeOf NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    ClearErrors
    FileOpen $1 "$INSTDIR\${NAME}" r
    ${IfNot} ${Errors}
      FileSeek $1 0 END $2
      FileClose $1
      IntOp $R5 $R5 + $2
    ${EndIf}
  ${EndIf}
!macroend

!macro AddSizeOfCompanion NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !insertmacro AddSizeOf ${FILE}
!macroend

; ---- the display service's class --------------------------------------------

; Whose the display class is, in $0: "none" (not registered), "ours" (it
; names FILE of this install's folder or the last install's), "gone" (a
; file by its full path that is not there, no local server: no one's) or
; "other" (the notebook maker's, or another program's). $1 the file named.
!macro DisplayClassOwner FILE
  ReadRegStr $1 HKLM "${CLASS_KEY}\InprocServer32" ""
  ReadRegStr $2 HKLM "${CLASS_KEY}\LocalServer32" ""
  StrCpy $0 "other"
  ${If} $1 == ""
  ${AndIf} $2 == ""
    ClearErrors
    EnumRegKey $3 HKLM "${CLASS_KEY}" 0
    ${If} ${Errors}
      StrCpy $0 "none"
    ${EndIf}
  ${ElseIf} $2 == ""
    StrCpy $3 $1 2 1
    StrCpy $4 $1 2
    ${If} $3 == ":\"
    ${OrIf} $4 == "\\"
      ${IfNot} ${FileExists} "$1"
        StrCpy $0 "gone"
      ${EndIf}
    ${EndIf}
    ${If} $0 != "gone"
      ${If} $1 == "$INSTDIR\${FILE}"
      ${OrIf} $1 == "$earlierDir\${FILE}"
        StrCpy $0 "ours"
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

; ---- the power schemes of the power manager (Vista and later) -------------

; The power manager makes the missing schemes of its four modes as a switch
; to a mode would (a copy of Balanced with settings of its own, or of the
; system scheme the mode stands for); its status is 16 plus one bit per mode
; whose scheme it made. Those made are recorded so that the uninstaller
; removes only them.
!macro RecordPowerScheme STATUS BIT GUID NAME
  IntOp $1 ${STATUS} & ${BIT}
  ${If} $1 <> 0
    WriteRegStr HKLM "${OWN_KEY}\CreatedPowerSchemes" "${GUID}" "${NAME}"
    DetailPrint "Power scheme created: ${NAME}"
  ${EndIf}
!macroend

; ---- components --------------------------------------------------------------

; One install per machine: the Start-up entries, the Add/Remove Programs
; entry, the setup's key and the display class are shared by name, so an
; install in another folder is removed by its own uninstaller first (which
; also ends its programs). The choices read from it stay.
Section "-An earlier install in another folder"
  SetShellVarContext all
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  ; The folder chosen on the folder page, by its full long name as well.
  StrCpy $R9 $INSTDIR
  Call LongPath
  StrCpy $INSTDIR $R9
  !insertmacro RefuseLongFolder $INSTDIR
  ${If} $earlierDir != ""
  ${AndIf} $earlierDir != $INSTDIR
    StrCpy $3 ""
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
    ${If} ${FileExists} "$earlierDir\${UNINSTALLER}"
      StrCpy $3 "$earlierDir\${UNINSTALLER}"
    ${ElseIf} $0 == '"$earlierDir\${EARLIER_UNINSTALLER}"'
    ${AndIf} ${FileExists} "$earlierDir\${EARLIER_UNINSTALLER}"
      StrCpy $3 "$earlierDir\${EARLIER_UNINSTALLER}"
    ${EndIf}
    ${If} $3 != ""
      MessageBox MB_OKCANCEL|MB_ICONINFORMATION "${PRODUCT} is installed in $earlierDir. That copy is removed first." /SD IDOK IDOK removeEarlier
      SetErrorLevel 1
      Quit
      removeEarlier:
      DetailPrint "Removing the earlier install in $earlierDir"
      ReadRegStr $R7 HKLM "${OWN_KEY}" "SettingsOf"
      ; The power schemes move with the install: they are the user's (tuned
      ; or not, one of them active). The earlier uninstaller deletes those
      ; recorded, so the record is put aside meanwhile (onto the stack).
      Push ""
      StrCpy $R1 0
      ${Do}
        ClearErrors
        EnumRegValue $R0 HKLM "${OWN_KEY}\CreatedPowerSchemes" $R1
        ${If} ${Errors}
        ${OrIf} $R0 == ""
          ${Break}
        ${EndIf}
        ReadRegStr $R2 HKLM "${OWN_KEY}\CreatedPowerSchemes" $R0
        Push $R2
        Push $R0
        IntOp $R1 $R1 + 1
      ${Loop}
      DeleteRegKey HKLM "${OWN_KEY}\CreatedPowerSchemes"
      ; In place (_?=, unquoted and last) so that it returns when done; it
      ; runs while this setup holds the one-at-a-time lock.
      System::Call 'kernel32::SetEnvironmentVariableW(w "${MUTEX_HELD}", w "1") i'
      ClearErrors
      ExecWait '"$3" /S _?=$earlierDir' $0
      ${If} ${Errors}
        StrCpy $0 "not started"
      ${EndIf}
      System::Call 'kernel32::SetEnvironmentVariableW(w "${MUTEX_HELD}", p 0) i'
      ${Do}
        Pop $R0
        ${If} $R0 == ""
          ${Break}
        ${EndIf}
        Pop $R2
        WriteRegStr HKLM "${OWN_KEY}\CreatedPowerSchemes" $R0 $R2
      ${Loop}
      ${If} $0 != 0
      ${AndIf} $0 != 3010
        DetailPrint "The earlier install in $earlierDir could not be removed ($0)"
        MessageBox MB_OK|MB_ICONSTOP "The earlier install of ${PRODUCT} in $earlierDir could not be removed. Uninstall it, then run the setup again." /SD IDOK
        SetErrorLevel 2
        Abort
      ${EndIf}
      ${If} $0 = 3010
        ; Its uninstaller finishes after the restart; so does this run.
        DetailPrint "Some of the earlier install's files go when Windows starts again"
        SetRebootFlag true
      ${Else}
        Delete "$3"
        RMDir "$earlierDir"
      ${EndIf}
      ; Whose settings the user may have, for this install's uninstaller.
      WriteRegStr HKLM "${OWN_KEY}" "SettingsOf" "$R7"
    ${Else}
      ; No uninstaller of ours there (the folder deleted by hand): nothing
      ; is left to remove in it.
      DeleteRegValue HKLM "${FOLDERS_KEY}" "$earlierDir"
    ${EndIf}
  ${EndIf}
SectionEnd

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
  !insertmacro InstallFile quellpad.exe
  !insertmacro InstallFile quellpadctl.exe
  WriteRegStr HKLM "${RUN_KEY}" "Quellpad" '"$INSTDIR\quellpad.exe"'
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\quellpad.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Show or hide ${PRODUCT}.lnk" "$INSTDIR\quellpadctl.exe" "toggle" "$INSTDIR\quellpad.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\${UNINSTALLER}"
SectionEnd

; A companion's section: its file, its Start-up entry, and what the
; companion's own Install_NAME FILE adds.
!macro CompanionSection NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifdef HAVE_${NAME}
    Section "${LABEL}" Sec_${NAME}
      SetOutPath "$INSTDIR"
      !insertmacro InstallFile ${FILE}
      !if "${RUN}" != ""
        WriteRegStr HKLM "${RUN_KEY}" "${RUN}" '"$INSTDIR\${FILE}"'
      !endif
      !ifmacrodef Install_${NAME}
        !insertmacro Install_${NAME} ${FILE}
      !endif
    SectionEnd
  !endif
!macroend

!macro Install_hotkey FILE
  DeleteRegValue HKCU "Software\Quellpad" "HideTrayIcon"  ; the icon a user hid comes back
!macroend

; Registered instead of a Start-up entry: the panel creates it.
!macro Install_display FILE
  ; The service registers its class only where none is registered or the
  ; class names this very file: another file's stays theirs. One naming a
  ; file that is gone (its folder deleted by hand) is no one's: taken over.
  !insertmacro DisplayClassOwner ${FILE}
  ${If} $0 == "gone"
    DeleteRegKey HKLM "${CLASS_KEY}"
    DetailPrint "The display class named a file that is gone ($1): taken over"
  ${EndIf}
  ClearErrors
  RegDLL "$INSTDIR\${FILE}"
  ${If} ${Errors}
    DetailPrint "The display service is not registered: its class belongs to another file"
  ${EndIf}
!macroend

!macro Install_power FILE
  ${If} ${AtLeastWinVista}
    nsExec::Exec '"$INSTDIR\${FILE}" schemes'
    Pop $0
    ${If} $0 < 16
    ${OrIf} $0 > 31
    ${OrIf} $0 == "error"
      DetailPrint "The power schemes could not be created ($0)"
    ${Else}
      !insertmacro RecordPowerScheme $0 1 "{512A6AC6-EFC1-4441-85C9-CCCF29B69CD2}" "High Performance Mode"
      !insertmacro RecordPowerScheme $0 2 "{78DFEB2F-E5A8-40DD-80B5-D35C5DD37A26}" "Entertainment Mode"
      !insertmacro RecordPowerScheme $0 4 "{8833FF12-FEEE-4F7D-8A41-AF7DDA3AFAE6}" "Quiet Office Mode"
      !insertmacro RecordPowerScheme $0 8 "{DF011ED9-9131-49B9-8090-46963CFB65CE}" "Battery Saving Mode"
    ${EndIf}
  ${EndIf}
!macroend

!insertmacro FOR_EACH_COMPANION CompanionSection

; ---- brightness through Windows (Vista and later) -----------------------------

; Without the notebook's brightness driver the panel's brightness row can use
; the display brightness Windows itself offers (WMI). The setup decides it
; for every user of the machine with "UseWindowsBrightness" (1 or 0) in its
; own key; a user's own value in HKCU "Software\Brivanta", where there is
; one, decides for that user. Chosen by default on Vista and later where the
; driver's device cannot be opened; an install over an earlier one keeps
; the earlier choice; /WINDOWSBRIGHTNESS=1|0 decides instead.
!define BRIGHTNESS_VALUE "UseWindowsBrightness"
Section "Brightness through Windows where the notebook's driver is missing (Vista and later)" SecWindowsBrightness
  WriteRegDWORD HKLM "${OWN_KEY}" "${BRIGHTNESS_VALUE}" 1
SectionEnd

Section "-Brightness through Windows, not chosen"
  ${IfNot} ${SectionIsSelected} ${SecWindowsBrightness}
    WriteRegDWORD HKLM "${OWN_KEY}" "${BRIGHTNESS_VALUE}" 0
  ${EndIf}
  ; The earlier setup's copy in the installing account, which would decide
  ; for that user before the machine-wide value, is taken away.
  ${If} $brightnessOfUser = 1
    DeleteRegValue HKCU "Software\Brivanta" "${BRIGHTNESS_VALUE}"
    DeleteRegKey /ifempty HKCU "Software\Brivanta"
  ${EndIf}
SectionEnd

Function ChooseWindowsBrightness
  ; Setups before the machine-wide value kept the choice in the installing
  ; account's HKCU "Software\Brivanta": on an upgrade from one (no value in
  ; HKLM yet), that is the earlier choice, carried over.
  StrCpy $brightnessOfUser 0
  ClearErrors
  ReadRegDWORD $4 HKLM "${OWN_KEY}" "${BRIGHTNESS_VALUE}"
  ${If} ${Errors}
  ${AndIf} $earlierDir != ""
    ClearErrors
    ReadRegDWORD $4 HKCU "Software\Brivanta" "${BRIGHTNESS_VALUE}"
    ${IfNot} ${Errors}
      StrCpy $brightnessOfUser 1
    ${EndIf}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/WINDOWSBRIGHTNESS=" $1
  StrCpy $5 1
  ${If} ${Errors}
    StrCpy $5 0
  ${EndIf}
  ${If} $5 = 1
    ${If} $1 != "1"
    ${AndIf} $1 != "0"
      !insertmacro RefuseCommandLine "/WINDOWSBRIGHTNESS= takes 1 (on) or 0 (off), not '$1'. Nothing was installed."
    ${EndIf}
  ${ElseIf} $brightnessOfUser = 1
    StrCpy $1 $4
  ${Else}
    ClearErrors
    ReadRegDWORD $1 HKLM "${OWN_KEY}" "${BRIGHTNESS_VALUE}"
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

; A companion chosen now goes into $R0, the choice remembered; one chosen
; last time and not now is taken away, with what the companion's own
; Remove_NAME FILE takes.
!macro RecordOrRemove NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifdef HAVE_${NAME}
    ${If} ${SectionIsSelected} ${Sec_${NAME}}
      StrCpy $R0 "$R0${NAME},"
    ${Else}
      !if "${RUN}" != ""
        DeleteRegValue HKLM "${RUN_KEY}" "${RUN}"
      !endif
      !ifmacrodef Remove_${NAME}
        !insertmacro Remove_${NAME} ${FILE}
      !endif
      ; One in use goes when Windows starts again.
      Delete /REBOOTOK "$INSTDIR\${FILE}"
    ${EndIf}
  !endif
!macroend

; The class goes only where it names this very file: an earlier service's
; own unregistration deletes it whoever's it is.
!macro Remove_display FILE
  !insertmacro DisplayClassOwner ${FILE}
  ${If} $0 == "ours"
  ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
    UnRegDLL "$INSTDIR\${FILE}"
  ${EndIf}
  ReadRegStr $1 HKLM "${CLASS_KEY}\InprocServer32" ""
  ${If} $1 == "$INSTDIR\${FILE}"
    DeleteRegKey HKLM "${CLASS_KEY}"
  ${EndIf}
!macroend

; A companion chosen now that keeps a setting of the user's goes into $R2
; once.
!macro RememberSettingsOf NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifdef HAVE_${NAME}
  !if "${SETTING}" != ""
    ${If} ${SectionIsSelected} ${Sec_${NAME}}
      ClearErrors
      ${WordFind} ",$R2," ",${NAME}," "E*" $0
      ${If} ${Errors}
        StrCpy $R2 "$R2${NAME},"
      ${EndIf}
    ${EndIf}
  !endif
  !endif
!macroend

; The uninstaller and the entries that describe this install.
Section "-Finishing"
  StrCpy $R0 ""
  !insertmacro FOR_EACH_COMPANION RecordOrRemove

  ; Whose settings the user may have: those of every companion of ours
  ; installed here so far, for an uninstall asked to remove them.
  ReadRegStr $R2 HKLM "${OWN_KEY}" "SettingsOf"
  !insertmacro FOR_EACH_COMPANION RememberSettingsOf
  WriteRegStr HKLM "${OWN_KEY}" "SettingsOf" "$R2"

  ; An uninstall of this folder that waits for the restart to finish would
  ; run again then and take this install away: this install supersedes it.
  ReadRegStr $0 HKLM "${RUNONCE_KEY}" "Quellpad uninstall"
  ${If} $0 == '"$INSTDIR\${UNINSTALLER}" /S'
    DeleteRegValue HKLM "${RUNONCE_KEY}" "Quellpad uninstall"
  ${EndIf}

  ; An earlier setup's uninstaller here, by the name it had.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
  ${If} $0 == '"$INSTDIR\${EARLIER_UNINSTALLER}"'
    Delete "$INSTDIR\${EARLIER_UNINSTALLER}"
  ${EndIf}
  ; One in use (running, or held by another program) is replaced when
  ; Windows starts again, as the programs are.
  !insertmacro CheckInUse "$INSTDIR\${UNINSTALLER}"
  ${If} $inUse = 1
    WriteUninstaller "$INSTDIR\${UNINSTALLER}.new"
    ClearErrors
    Rename /REBOOTOK "$INSTDIR\${UNINSTALLER}.new" "$INSTDIR\${UNINSTALLER}"
    ${If} ${Errors}
      Delete "$INSTDIR\${UNINSTALLER}.new"
      MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\${UNINSTALLER} is in use and cannot be replaced. Close what holds it and run the setup again." /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    DetailPrint "${UNINSTALLER} is in use: the new one replaces it when Windows starts again"
  ${Else}
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ${EndIf}
  WriteRegStr HKLM "${FOLDERS_KEY}" "$INSTDIR" "${VERSION}"
  WriteRegStr HKLM "${OWN_KEY}" "InstallDir" "$INSTDIR"
  ; Written even when empty: an install without companions is a choice the
  ; next upgrade keeps.
  WriteRegStr HKLM "${OWN_KEY}" "Components" "$R0"
  WriteRegStr HKLM "${OWN_KEY}" "Version" "${VERSION}"

  ; Our files only: the folder may hold others'.
  StrCpy $R5 0
  !insertmacro AddSizeOf quellpad.exe
  !insertmacro AddSizeOf quellpadctl.exe
  !insertmacro FOR_EACH_COMPANION AddSizeOfCompanion
  !insertmacro AddSizeOf ${UNINSTALLER}
  IntOp $0 $R5 + 1023
  IntOp $0 $0 / 1024
  IntFmt $0 "0x%08X" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\quellpad.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!macro DescribeCompanion NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifdef HAVE_${NAME}
    !insertmacro MUI_DESCRIPTION_TEXT ${Sec_${NAME}} "${DESCRIPTION}"
  !endif
!macroend
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPanel} "The panel and quellpadctl, its command-line control. Starts with every session."
  !insertmacro FOR_EACH_COMPANION DescribeCompanion
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; ---- choosing the defaults -----------------------------------------------------

; Sets or clears section SECTION: from /COMPONENTS= when given; else
; cleared where the notebook maker's own part is there now (MAKERS 1, looked
; for again on every upgrade: it may have come since); else from the last
; install's choice on an upgrade; else DEFAULT (1 or 0).
!macro ChooseComponent SECTION NAME DEFAULT MAKERS
  StrCpy $1 "${DEFAULT}"
  ${If} $R1 != ""
    StrCpy $1 0
    ClearErrors
    ${WordFind} ",$R1," ",${NAME}," "E*" $2
    ${IfNot} ${Errors}
      StrCpy $1 1
    ${EndIf}
  ${ElseIf} ${MAKERS} = 1
    StrCpy $1 0
  ${ElseIf} $previousComponents != ""
    StrCpy $1 0
    ClearErrors
    ${WordFind} "$previousComponents" ",${NAME}," "E*" $2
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

; Chooses a companion as ChooseComponent does: the maker's part is looked for
; by the companion's own MakersPart_NAME FILE where it has one, else by its
; window and VENDOR; a companion with neither has no counterpart. Ticked by
; default where there is none, unless the companion's own Default_NAME
; clears $3.
!macro ChooseCompanion NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifdef HAVE_${NAME}
    !ifmacrodef MakersPart_${NAME}
      !insertmacro MakersPart_${NAME} ${FILE}
    !else if "${VENDOR}" != ""
      !insertmacro MakersPartPresent "${CLASS}" ${FILE} "${VENDOR}"
    !else
      StrCpy $0 0
    !endif
    IntOp $3 $0 !
    !ifmacrodef Default_${NAME}
      !insertmacro Default_${NAME}
    !endif
    !insertmacro ChooseComponent ${Sec_${NAME}} ${NAME} $3 $0
  !endif
!macroend

; The notebook's own display service: the class registered by a file other
; than ours, here or where the last install went, that is there.
!macro MakersPart_display FILE
  !insertmacro DisplayClassOwner ${FILE}
  ${If} $0 == "other"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
!macroend

; The panel shows its colour row on XP only.
!macro Default_color
  ${If} ${AtLeastWinVista}
    StrCpy $3 0
  ${EndIf}
!macroend

; 1 in $0 when a maker's program by this window class runs (not ours,
; PROGRAM, which has the same class), or its machine-wide key exists. (The
; per-user keys hold the user's settings, which our own companions write too
; and which outlive an uninstall.)
!macro MakersPartPresent CLASS PROGRAM KEY
  StrCpy $0 0
  FindWindow $1 "${CLASS}"
  ${If} $1 <> 0
    !insertmacro WindowIsOurs ${PROGRAM}
    ${If} $5 = 0
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
  ClearErrors
  EnumRegValue $1 HKLM "${KEY}" 0
  ${IfNot} ${Errors}
    StrCpy $0 1
  ${EndIf}
!macroend

!macro AndNotNamed NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  ${AndIf} $2 != "${NAME}"
!macroend

; The names /COMPONENTS= may hold; $R3 gets the others given in $R1.
Function CheckComponentNames
  StrCpy $R3 ""
  StrCpy $2 ""
  StrCpy $3 0
  StrLen $4 "$R1"
  ${Do}
    StrCpy $5 "$R1" 1 $3
    ${If} $5 == ","
    ${OrIf} $3 >= $4
      ${If} $2 != ""
      !insertmacro FOR_EACH_COMPANION AndNotNamed
        StrCpy $R3 "$R3 $2"
      ${EndIf}
      StrCpy $2 ""
    ${Else}
      StrCpy $2 "$2$5"
    ${EndIf}
    ${If} $3 >= $4
      ${Break}
    ${EndIf}
    IntOp $3 $3 + 1
  ${Loop}
FunctionEnd

; The folder given with /D=, into $INSTDIR. The setup's stub takes it only
; unquoted and last, and puts one it cannot use (a drive's root, a relative
; name) aside for the earlier folder without a word: it is read here from the
; command line as given. Quoted, as deployment tools write it, it is
; honoured; one that is not a full path, or names a drive's root or a file,
; stops the setup.
Function ReadFolderOption
  System::Call 'kernel32::GetCommandLineW() w .r0'
  ; The last "/D=" after a blank or a quote.
  StrLen $1 $0
  ${Do}
    IntOp $1 $1 - 1
    ${If} $1 < 1
      Return
    ${EndIf}
    StrCpy $2 $0 3 $1
    IntOp $3 $1 - 1
    StrCpy $3 $0 1 $3
    ${If} $2 S== "/D="
      ${If} $3 == " "
      ${OrIf} $3 == '"'
        ${Break}
      ${EndIf}
    ${EndIf}
  ${Loop}
  IntOp $1 $1 + 3
  StrCpy $2 $0 "" $1
  ${If} $3 == '"'
    ; "/D=folder": up to the closing quote.
    StrCpy $4 0
    ${Do}
      StrCpy $5 $2 1 $4
      ${If} $5 == '"'
      ${OrIf} $5 == ""
        ${Break}
      ${EndIf}
      IntOp $4 $4 + 1
    ${Loop}
    StrCpy $2 $2 $4
  ${Else}
    ; /D=folder: the rest of the line, as the stub takes it.
    ${Do}
      StrCpy $5 $2 1 -1
      ${If} $5 != " "
        ${Break}
      ${EndIf}
      StrCpy $2 $2 -1
    ${Loop}
  ${EndIf}
  ${Do}
    StrCpy $5 $2 1 -1
    ${If} $5 != "\"
      ${Break}
    ${EndIf}
    StrCpy $2 $2 -1
  ${Loop}
  StrCpy $5 $2 1 1
  StrCpy $6 $2 2 1
  StrCpy $7 $2 2
  StrLen $8 $2
  ${If} $8 <= 2
  ${AndIf} $5 == ":"
    !insertmacro RefuseCommandLine "/D=$2\ is a drive's root; ${PRODUCT} goes into a folder of its own, such as /D=$2\${PRODUCT}. Nothing was installed."
  ${ElseIf} $6 != ":\"
  ${AndIf} $7 != "\\"
    !insertmacro RefuseCommandLine "/D= needs the folder's full path, such as /D=C:\Tools\${PRODUCT}; '$2' is none. Nothing was installed."
  ${ElseIf} ${FileExists} "$2"
  ${AndIfNot} ${FileExists} "$2\*.*"
    !insertmacro RefuseCommandLine "/D=$2 names a file, not a folder. Nothing was installed."
  ${EndIf}
  StrCpy $INSTDIR $2
FunctionEnd

; Installed over a newer version only when asked to: silently, with
; /ALLOWDOWNGRADE, else the setup stops.
Function CheckNotOlder
  ${If} $earlierDir == ""
    Return
  ${EndIf}
  ReadRegStr $0 HKLM "${OWN_KEY}" "Version"
  ${If} $0 == ""
    Return
  ${EndIf}
  ${VersionCompare} "$0" "${VERSION}" $1
  ${If} $1 = 1
    ${GetParameters} $2
    ClearErrors
    ${GetOptions} $2 "/ALLOWDOWNGRADE" $3
    ${If} ${Errors}
      MessageBox MB_YESNO|MB_ICONEXCLAMATION "A newer ${PRODUCT}, $0, is installed in $earlierDir. Install this older one, ${VERSION}, over it?" /SD IDNO IDYES older
      SetErrorLevel 2
      Quit
      older:
    ${EndIf}
    DetailPrint "${PRODUCT} $0 is replaced by the older ${VERSION}"
  ${EndIf}
FunctionEnd

Function .onInit
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  SetShellVarContext all
  !insertmacro RequireAdministrator "The ${PRODUCT} setup"
  !insertmacro OneAtATime "the setup"
  Call ReadFolderOption
  ; Paths compared and stored by their full long names.
  StrCpy $R9 $INSTDIR
  Call LongPath
  StrCpy $INSTDIR $R9
  !insertmacro RefuseLongFolder $INSTDIR
  ReadRegStr $earlierDir HKLM "${OWN_KEY}" "InstallDir"
  ${If} $earlierDir != ""
    StrCpy $R9 $earlierDir
    Call LongPath
    StrCpy $earlierDir $R9
  ${EndIf}
  Call CheckNotOlder
  ; A missing value is a first install; an empty one, an install without
  ; companions.
  ClearErrors
  ReadRegStr $previousComponents HKLM "${OWN_KEY}" "Components"
  ${If} ${Errors}
  ${OrIf} $earlierDir == ""
    StrCpy $previousComponents ""
  ${Else}
    StrCpy $previousComponents ",$previousComponents"
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/COMPONENTS=" $R1
  ${If} ${Errors}
    StrCpy $R1 ""
  ${ElseIf} $R1 == ""
    StrCpy $R1 "none"
  ${Else}
    Call CheckComponentNames
    ${If} $R3 != ""
      MessageBox MB_OK|MB_ICONSTOP "Unknown companion in /COMPONENTS=:$R3. The names are ${COMPANION_NAMES}." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}

  !insertmacro FOR_EACH_COMPANION ChooseCompanion
  Call ChooseWindowsBrightness
FunctionEnd

; A file in use is replaced when Windows starts again: said by the exit code.
Function .onInstSuccess
  ${If} ${RebootFlag}
    SetErrorLevel 3010
  ${EndIf}
FunctionEnd

; A chosen companion that starts with every session, onto the stack.
!macro PushSessionCompanion NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifdef HAVE_${NAME}
  !if "${RUN}" != ""
    ${If} ${SectionIsSelected} ${Sec_${NAME}}
      Push "${FILE}"
    ${EndIf}
  !endif
  !endif
!macroend

; Started as the user who logged on, not with the setup's administrator
; rights: an elevated panel would not receive the hot-key service's messages.
; The companions first, from the stack, so in the reverse of the table's
; order; the panel last.
Function StartInstalledPrograms
  StrCpy $0 ""
  ${If} ${AtLeastWinVista}
    StrCpy $0 '"$WINDIR\explorer.exe" '
  ${EndIf}
  Push ""
  !insertmacro FOR_EACH_COMPANION PushSessionCompanion
  ${Do}
    Pop $1
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    Exec '$0"$INSTDIR\$1"'
  ${Loop}
  Exec '$0"$INSTDIR\quellpad.exe"'
FunctionEnd

; ---- the uninstaller -------------------------------------------------------------

; What a companion's own Uninstall_NAME FILE undoes, before the Start-up
; entries and the files go.
!macro UninstallOwn NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !ifmacrodef Uninstall_${NAME}
    !insertmacro Uninstall_${NAME} ${FILE}
  !endif
!macroend

; The class goes only where it names this very file, with the file or
; without it; another's stays, whatever the file's own unregistration would
; do.
!macro Uninstall_display FILE
  ReadRegStr $0 HKLM "${CLASS_KEY}\InprocServer32" ""
  ${If} $0 == "$INSTDIR\${FILE}"
    ${If} ${FileExists} "$INSTDIR\${FILE}"
      UnRegDLL "$INSTDIR\${FILE}"
    ${EndIf}
    DeleteRegKey HKLM "${CLASS_KEY}"
  ${EndIf}
!macroend

; The power schemes this setup created; the balanced one takes over
; when one of them is active. Where the notebook maker's power manager has
; come since (its machine-wide key), the schemes by the same GUIDs are its
; own now: they stay, and so does the active one.
!macro Uninstall_power FILE
  StrCpy $R3 0
  ClearErrors
  EnumRegValue $0 HKLM "Software\TORQUA" 0
  ${IfNot} ${Errors}
    StrCpy $R3 1
  ${EndIf}
  ${If} $R3 = 1
    DetailPrint "The power schemes stay: the notebook's own power manager uses them"
  ${EndIf}
  ClearErrors
  EnumRegValue $R0 HKLM "${OWN_KEY}\CreatedPowerSchemes" 0
  ${If} $owner = 1
  ${AndIf} $R3 = 0
  ${AndIfNot} ${Errors}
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
!macroend

!macro DeleteCompanionRunValue NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !if "${RUN}" != ""
    !insertmacro DeleteOwnRunValue "${RUN}"
  !endif
!macroend
!macro DeleteCompanionFile NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  Delete /REBOOTOK "$INSTDIR\${FILE}"
  Delete "$INSTDIR\${FILE}.new"
!macroend
; The user's setting a companion keeps, where SettingsOf ($R0) names it.
!macro ForgetSettingsOf NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !if "${SETTING}" != ""
    ClearErrors
    ${WordFind} ",$R0" ",${NAME}," "E*" $0
    ${IfNot} ${Errors}
      DeleteRegValue HKCU "${VENDOR}" "${SETTING}"
      DeleteRegKey /ifempty HKCU "${VENDOR}"
    ${EndIf}
  !endif
!macroend

Section "un.${PRODUCT}" UnSecProgram
  SectionIn RO
  SetShellVarContext all
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  Call un.EndPrograms

  ; What is shared by name goes only where it is this folder's: an install
  ; elsewhere keeps its own.
  !insertmacro FOR_EACH_COMPANION UninstallOwn

  !insertmacro DeleteOwnRunValue "Quellpad"
  !insertmacro FOR_EACH_COMPANION DeleteCompanionRunValue
  ${If} $owner = 1
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Show or hide ${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
  ${EndIf}

  ; Only our own files: whatever else the folder holds stays, and so does
  ; the folder then. One in use (a program on another desktop or in another
  ; session) goes when Windows starts again.
  Delete /REBOOTOK "$INSTDIR\quellpad.exe"
  Delete /REBOOTOK "$INSTDIR\quellpadctl.exe"
  !insertmacro FOR_EACH_COMPANION DeleteCompanionFile
  ; A replacement an upgrade left for the restart would bring the file back.
  Delete "$INSTDIR\quellpad.exe.new"
  Delete "$INSTDIR\quellpadctl.exe.new"
  Delete "$INSTDIR\${UNINSTALLER}.new"

  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} ${RebootFlag}
    ; Until the files are gone the install stays listed, with its
    ; uninstaller, which runs once more after the restart to end it.
    DetailPrint "Files in use go when Windows starts again"
    ${If} $0 == $INSTDIR
      WriteRegStr HKLM "${RUNONCE_KEY}" "Quellpad uninstall" '"$INSTDIR\${UNINSTALLER}" /S'
    ${EndIf}
  ${Else}
    ; Run from its copy (as from the Add/Remove entry), the uninstaller finds
    ; its own file kept open by another program: the file and the folder go
    ; at the restart, and the run says so; everything else goes now. (Run
    ; in place it is its own file, which whoever started it deletes.)
    StrCpy $uninstallerLater 0
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER}"
    ${If} ${Errors}
      StrCpy $R9 $EXEDIR
      Call un.LongPath
      ${If} $R9 != $INSTDIR
        System::Call 'kernel32::MoveFileExW(w "$INSTDIR\${UNINSTALLER}", p 0, i 4) i'
        System::Call 'kernel32::MoveFileExW(w "$INSTDIR", p 0, i 4) i'
        StrCpy $uninstallerLater 1
      ${EndIf}
    ${EndIf}
    RMDir "$INSTDIR"
    ${If} $0 == $INSTDIR
      DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${EndIf}
    ; Nothing of ours left here: no uninstaller runs in this folder again.
    DeleteRegValue HKLM "${FOLDERS_KEY}" "$INSTDIR"
    DeleteRegKey /ifempty HKLM "${FOLDERS_KEY}"
  ${EndIf}
SectionEnd

; Left alone unless asked for: the last resolution, and the colour preset
; and power step when our own colour engine or power manager was ever
; installed here to keep them (a notebook's own programs keep theirs in the
; same places).
; The Start-up switch a user turned with the hot-key service's settings
; (or Task Manager): for each entry, in either view's key.
!macro ForgetStartupSwitchOf NAME FILE CLASS TITLE RUN VENDOR SETTING LABEL DESCRIPTION
  !if "${RUN}" != ""
    DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}\Run" "${RUN}"
    DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}\Run32" "${RUN}"
  !endif
!macroend

Section /o "un.My settings (last resolution, brightness through Windows, colour preset, power step, hot key, icon, start at sign-in)" UnSecSettings
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  ReadRegStr $R0 HKLM "${OWN_KEY}" "SettingsOf"
  DeleteRegValue HKCU "Software\Brivanta" "LastDispMode"
  DeleteRegValue HKCU "Software\Brivanta" "UseWindowsBrightness"
  DeleteRegKey /ifempty HKCU "Software\Brivanta"
  DeleteRegValue HKCU "Software\Quellpad" "HideTrayIcon"
  DeleteRegValue HKCU "Software\Quellpad" "Hotkey"
  DeleteRegKey /ifempty HKCU "Software\Quellpad"
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}\Run" "Quellpad"
  DeleteRegValue HKCU "${STARTUP_APPROVED_KEY}\Run32" "Quellpad"
  !insertmacro FOR_EACH_COMPANION ForgetStartupSwitchOf
  !insertmacro FOR_EACH_COMPANION ForgetSettingsOf
SectionEnd

Section "-un.Own keys"
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  ${If} $owner = 1
    DeleteRegKey HKLM "${OWN_KEY}\CreatedPowerSchemes"
  ${EndIf}
  ; Kept until the restart completes this uninstall, and while another
  ; folder's uninstall waits for one (its record in Folders): then only
  ; what names this folder goes.
  ReadRegStr $1 HKLM "${OWN_KEY}" "InstallDir"
  ClearErrors
  EnumRegValue $0 HKLM "${FOLDERS_KEY}" 0
  ${IfNot} ${RebootFlag}
  ${AndIf} $owner = 1
  ${OrIf} $1 == ""
    ${If} ${Errors}
      DeleteRegKey HKLM "${OWN_KEY}"
    ${ElseIf} $owner = 1
      DeleteRegValue HKLM "${OWN_KEY}" "InstallDir"
    ${EndIf}
  ${EndIf}
SectionEnd

Function un.onUninstSuccess
  ${If} ${RebootFlag}
  ${OrIf} $uninstallerLater = 1
    SetErrorLevel 3010
  ${EndIf}
FunctionEnd

Function un.onInit
  !if ${ARCH} == amd64
    SetRegView 64
  !endif
  !insertmacro RequireAdministrator "The ${PRODUCT} uninstaller"
  !insertmacro OneAtATime "the uninstaller"
  ; Compared with what the registry holds as the full, long name (the
  ; folder may come as a short one with _?=).
  StrCpy $R9 $INSTDIR
  Call un.LongPath
  StrCpy $INSTDIR $R9
  ReadRegStr $0 HKLM "${OWN_KEY}" "InstallDir"
  StrCpy $owner 0
  ${If} $0 == $INSTDIR
    StrCpy $owner 1
  ${EndIf}
  ; Only in a folder installed into: a copy elsewhere would take another's
  ; files by our names and none of the install.
  ClearErrors
  ReadRegStr $0 HKLM "${FOLDERS_KEY}" "$INSTDIR"
  ${If} ${Errors}
  ${AndIf} $owner = 0
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is not installed in $INSTDIR: this uninstaller removes nothing there. Remove ${PRODUCT} from Add/Remove Programs, or with the uninstaller in its folder." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
