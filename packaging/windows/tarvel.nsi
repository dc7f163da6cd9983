; The Windows installer of Tarvel, one per architecture, made by scripts/package:
;   makensis -DVERSION=0.1 -DARCH=i686|x86_64 -DSTAGE=DIR -DOUTFILE=FILE
;            -DUNINSTALL=FILE.nsh [-DICON=FILE.ico] tarvel.nsi
; STAGE holds what is installed (the programs, the guides, the demo folder);
; UNINSTALL lists those files again as Delete and RMDir lines, so that the uninstaller
; removes exactly what was installed and nothing an operator put beside it.
; The program folder C:\ProgramData\Tarvel (settings, layouts, the maker's OMRAPI.dll)
; is the operators' own: the programs make it on first start, and neither an update
; nor the uninstaller touches it.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!if ${ARCH} == "x86_64"
  ; The maker's USB library is 32-bit: the 64-bit programs serve serial readers only.
  !define PRODUCT "Tarvel (yalnızca seri okuyucular / serial readers only)"
  !define KEY "Tarvel-x86_64"
  InstallDir "$PROGRAMFILES64\Tarvel"
!else
  !define PRODUCT "Tarvel"
  !define KEY "Tarvel-i686"
  InstallDir "$PROGRAMFILES32\Tarvel"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KEY}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "Tarvel"
VIAddVersionKey /LANG=0 "LegalCopyright" "Tarvel"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\KILAVUZ.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Kılavuzu göster / Show the guide"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Turkish"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !if ${ARCH} == "x86_64"
    ${IfNot} ${RunningX64}
      MessageBox MB_OK|MB_ICONSTOP "Bu kurulum 64 bitlik Windows içindir. / This installer is for 64-bit Windows."
      Abort
    ${EndIf}
    SetRegView 64
  !endif
FunctionEnd

Function un.onInit
  !if ${ARCH} == "x86_64"
    SetRegView 64
  !endif
FunctionEnd

Section "Tarvel"
  ; Shortcuts and the program list for every operator of the PC.
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  ; The window programs of both editions, where this build has them.
  ${If} ${FileExists} "$INSTDIR\Tarvel495D.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Tarvel 495D.lnk" "$INSTDIR\Tarvel495D.exe"
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\Tarvel483D.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Tarvel 483D.lnk" "$INSTDIR\Tarvel483D.exe"
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Tarvel konsol - console.lnk" "$INSTDIR\tarvel-run.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Kılavuz.lnk" "$INSTDIR\KILAVUZ.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Guide.lnk" "$INSTDIR\GUIDE.txt"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Kaldır - Uninstall.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tarvel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvel-run.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${UNINSTALL}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir /r "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
