; The Kelvaro installer: installs for the current user alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Kelvaro, with a Start menu entry and an entry in Windows' list of
; installed programs, whose uninstaller removes all that the installer put there.
; makensis is given VERSION (major.minor.patch), FILES (installer_files.py's include) and OUTFILE
; on its command line. The installer and the uninstaller have NSIS's own icons, as Kelvaro has no
; artwork of its own for them.

Unicode true
; A 64-bit installer for the 64-bit program.
Target amd64-unicode
SetCompressor /SOLID lzma
; No file times in the installer: two builds of the same files give the same bytes.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include "LogicLib.nsh"
!include "${FILES}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvaro"

Name "Kelvaro"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kelvaro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Kelvaro"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Kelvaro ${VERSION} installer"
VIAddVersionKey /LANG=0 "LegalCopyright" "The Kelvaro developers"

; Windows keeps a running program's file open, and refuses to replace or remove it and the DLLs
; it has loaded; files of Kelvaro replaced or removed while it runs would leave half a program
; behind. So before anything is changed, each run makes sure that no Kelvaro runs from $INSTDIR:
; a program file that cannot be opened for writing is in use. Interactively it asks the user to
; close Kelvaro, with Retry and Cancel; silently (/S), and on Cancel, it ends at once with exit
; code 2, having changed nothing.
!define IN_USE_EXIT_CODE 2
!define IN_USE_TEXT "Kelvaro is running from $INSTDIR.$\n$\nClose Kelvaro, then choose Retry to"
!macro KELVARO_CLOSED_CHECK PREFIX WHAT
  Function ${PREFIX}EnsureKelvaroIsClosed
    ${Do}
      ${IfNot} ${FileExists} "$INSTDIR\kelvaro.exe"
        Return
      ${EndIf}
      ClearErrors
      FileOpen $0 "$INSTDIR\kelvaro.exe" a
      ${IfNot} ${Errors}
        FileClose $0
        Return
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${IN_USE_TEXT} ${WHAT}. Cancel leaves Kelvaro as it is." /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${IN_USE_EXIT_CODE}
      Quit
      retry:
    ${Loop}
  FunctionEnd
!macroend
!insertmacro KELVARO_CLOSED_CHECK "" "install it"
!insertmacro KELVARO_CLOSED_CHECK "un." "uninstall it"

Function .onInit
  Call EnsureKelvaroIsClosed
FunctionEnd

Function un.onInit
  Call un.EnsureKelvaroIsClosed
FunctionEnd

Page directory "" "" EnsureKelvaroIsClosed
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  !insertmacro INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Kelvaro.lnk" "$INSTDIR\kelvaro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelvaro"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Kelvaro developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvaro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Kelvaro.lnk"
  !insertmacro UNINSTALL_FILES
  Delete "$INSTDIR\uninstall.exe"
  ; Removed only when empty: files of the user's own stay, with their folder.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Where Kelvaro notes that it has told of a missing Japanese font.
  DeleteRegKey HKCU "Software\Kelvaro"
SectionEnd
