@echo off
rem Checks every form of the drawing that the drawing program wrote to
rem jwc_temp.txt, and answers it with the drawing as it is, so that the
rem check flips, dates and loses nothing. Register it as an external
rem command beside formtext.exe; its report opens in Notepad.
rem "check-forms.bat /nonotepad" only writes the report.
setlocal
set "report=%TEMP%\formtext-forms.txt"
"%~dp0formtext-explain.exe" --forms --answer-unchanged --out "%report%" >nul
if /i not "%~1"=="/nonotepad" start "" notepad "%report%"
endlocal
exit /b 0
