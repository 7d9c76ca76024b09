@echo off
rem Tries formtext on the bundled example: copies it into a fresh temporary
rem folder, runs formtext.exe there, shows what went in and what came out
rem with the changed lines marked, and removes the folder again.
rem "try-example.bat /nopause" does not wait for a key at the end.
setlocal
set "here=%~dp0"
rem Started from inside the zip, Windows extracts this file alone: say so,
rem in Japanese first. cmd reads this file in the OEM code page, 932 on the
rem users' machines, so the file is code page 932.
if not exist "%here%formtext.exe" (
  echo zip の中からは使えません。zip を右クリックして「すべて展開」を
  echo 選び、展開したフォルダーの try-example.bat を起動してください。
  echo.
  echo formtext.exe is not beside this file. Extract the whole zip first:
  echo right-click the zip, choose "Extract All", then start try-example.bat
  echo in the extracted folder.
  if /i not "%~1"=="/nopause" pause
  exit /b 1
)
set "work=%TEMP%\formtext-try-%RANDOM%%RANDOM%"
if not exist "%TEMP%\" mkdir "%TEMP%"
mkdir "%work%"
if not exist "%work%\" exit /b 1
copy /y "%here%examples\jwc_temp.txt" "%work%\jwc_temp.txt" >nul
pushd "%work%"
start "" /wait "%here%formtext.exe"
rem Both files, headings in Japanese and English, changed lines marked *:
rem formtext-explain writes them in whatever the console shows.
"%here%formtext-explain.exe" --compare jwc_temp.txt r_temp.txt
popd
rmdir /s /q "%work%"
if /i not "%~1"=="/nopause" pause
endlocal
