; The Tumblewick installer: the game under Program Files, a Start-menu shortcut and an entry in the
; installed programs with icon, version and uninstaller. /S installs and uninstalls silently. The
; uninstaller removes the program only: the player's files in %APPDATA%\Tumblewick stay.
; makensis -DVERSION=... -DGAME_DIR=... -DOUTFILE=... -DICON=... -DUNINSTALL_LIST=... installer.nsi
; (UNINSTALL_LIST: a Delete or RMDir /r line for each entry of GAME_DIR, cmake/WindowsPackages.cmake)
; A 64-bit installer for the 64-bit game (it also runs where no 32-bit layer is installed).
Target amd64-unicode
SetCompressor /SOLID lzma
Name "Tumblewick ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Tumblewick"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Tumblewick"
VIAddVersionKey "FileDescription" "Tumblewick installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Tumblewick developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tumblewick"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tumblewick"
  SetRegView 64
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${GAME_DIR}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tumblewick.lnk" "$INSTDIR\tumblewick.exe" "" "$INSTDIR\tumblewick.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tumblewick"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tumblewick.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tumblewick developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there; a folder the player chose keeps anything else in it.
Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tumblewick.lnk"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
