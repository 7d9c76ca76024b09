/*
 * Holds the wording of formtext-explain in English and Japanese and builds finished sentences from
 * it. A caller gets one language's table from messagesFor, picks a pattern from it and passes that
 * to fill with its values as text; fill returns a string of its own. stepMeaning runs that whole
 * path for a step at which a run stops, while alignmentWord and characterOrdinal supply words that
 * can serve as values. The tables are constants and nothing is kept between calls, so the
 * functions need no particular order, but a pattern and the words put into it must come from the
 * same language.
 */
#include "explain/messages.h"

namespace formtext {

namespace {

// A number in braces is the position of a value in the caller's list, so it must mean the same
// thing here as in kJapanese; changing one table alone puts the wrong value into a sentence.
// {k|one|many} picks a word by value k: summaryHead with 12.5, 3 and 1 gives "click x = 12.5; 3
// text items, 1 of them a form". Designated initializers must follow the order in which Messages
// declares its members, and a member left out still compiles and takes its default. formsStops and
// its two companions begin with "; ", so they continue a sentence that has no full stop.
constexpr Messages kEnglish = {
    .summaryHead =
        "what this click does (click x = {0}; {1} text {1|item|items}, {2} of them {2|a "
        "form|forms}):",
    .summaryNoClick = "none",
    .summaryFlip = "  line {0}: {1} ({2} character) becomes {3}",
    .summaryAlready = "  line {0}: {1} ({2} character) is selected already, so nothing changes",
    .summaryMore = "  ... and {0} more {0|glyph|glyphs}",
    .summaryNoFlip = "  no glyph flips (the lines below say why)",
    .summaryDates = "  {2|line|lines} {0}: [] gets the date {1}",
    .summaryListed = ", ",
    .summaryMoreLines = " and {0} more",
    .summaryStops =
        "  the run stops at line {0}: the drawing program shows \"{1}\", and the text from that "
        "line on vanishes",
    .summaryStopsAtOnce =
        "  the run stops at once, at line {0}: the drawing program shows \"{1}\", and every "
        "selected text vanishes",
    .summaryFollows =
        "(the details of each line, and the records the drawing program wrote, follow)",
    .warnBom =
        "warning: this file starts with a UTF-8 byte-order mark, so it looks like UTF-8; "
        "the host writes code page 932 (Shift_JIS). Save it again as Shift_JIS (in Notepad: "
        "Save As, encoding ANSI on a Japanese Windows), or let the drawing program write it anew",
    .warnUtf8 =
        "warning: this file looks like UTF-8; the host writes code page 932 (Shift_JIS). Save it "
        "again as Shift_JIS (in Notepad: Save As, encoding ANSI on a Japanese Windows), or let "
        "the drawing program write it anew",
    .warnUtf16 =
        "warning: this file looks like UTF-16 (\"Unicode\" in Notepad); the host writes code "
        "page 932 (Shift_JIS). Save it again as Shift_JIS (in Notepad: Save As, encoding ANSI on "
        "a Japanese Windows), or let the drawing program write it anew",
    .warnBinary =
        "warning: this file holds NUL bytes: it is no text that the drawing program writes. Let "
        "the drawing program write jwc_temp.txt anew",
    .warnEmpty =
        "warning: this file is empty: there is nothing to check. Let the drawing program write "
        "jwc_temp.txt anew",
    .warnCrOnly =
        "warning: the lines of this file end with CR alone, so it reads as one line; the host "
        "ends them with CR LF. Save it again with Windows line ends (CR LF), or let the drawing "
        "program write it anew",
    .warnBytes = "warning: line {0} holds bytes that are no code page 932 character",
    .dateStyle = "date style: {0}, as {1} sets it",
    .dateStyleDefault = "date style: {0}, the default (no settings file at {1})",
    .dateStyleFallback = "date style: {0}, the default",
    .settingsUnreadable =
        "warning: the settings file {0} cannot be read, so the default date style is used",
    .settingsTooLarge =
        "warning: the settings file {0} is larger than 64 KiB, so it is not read and the default "
        "date style is used",
    .settingsUnknownStyle =
        "warning: the settings file {0} names the date style \"{1}\", which does not exist, so "
        "the default is used; the styles are iso, iso-padded, slash, slash-padded, kanji, wareki "
        "and wareki-short",
    .settingsWrongSection =
        "warning: the settings file {0} gives a style outside the [date] section, so the default "
        "date style is used; write it under a line [date]",
    .settingsUtf16 =
        "warning: the settings file {0} is saved as UTF-16 (\"Unicode\" in Notepad), which is not "
        "read, so the default date style is used; save it as UTF-8 or ANSI",
    .settingsLine = "warning: {0}, line {1} \"{2}\": {3}",
    .noteNoEquals = "it has no \"=\"; write a setting as style = wareki",
    .noteWideBrackets = "its brackets are full-width; type [date] half-width",
    .noteWideEquals = "its \"＝\" is full-width; type = half-width",
    .noteWideSpace = "a full-width space stands around the name; use half-width spaces, or none",
    .noteWideLetters = "the name is typed in full-width letters; type style half-width",
    .noteUnknownName =
        "the only name formtext reads is style (is it misspelt?); write style = wareki, say",
    .noteUnknownStyle =
        "no date style has this name; the styles are iso, iso-padded, slash, slash-padded, "
        "kanji, wareki and wareki-short",
    .noteOutsideDate = "it stands outside the [date] section; write it under a line [date]",
    .dateStyleNone = "date style: {0}, the default ({1} sets none)",
    .settingsHiddenExtension =
        "warning: there is {0}, which Windows shows as formtext.ini when it hides extensions; "
        "formtext reads only {1}. Rename it (in Explorer, with View > File name extensions on)",
    .settingsElsewhere =
        "warning: there is a settings file {0}, but formtext reads only the one beside "
        "formtext.exe, {1}; move it there",
    .clickX = "click x: {0}",
    .clickNone = "click x: none (no click record)",
    .clickUnread =
        "click x: the first number \"{1}\" of line {0}, the click record (hp1ch), does not read",
    .notReadBefore = "{0}not read: the run stopped at line {1}, before it",
    .widthTable = "width table:",
    .spacingTable = "spacing table:",
    .none = " none",
    .line = "line {0}: {1}",
    .noForm =
        "  holds glyphs: no radio button or check box (○, ◯, □, ■), so only its dates are "
        "filled in",
    .noFormNoDate =
        "  holds glyphs: no radio button or check box (○, ◯, □, ■), and no []: it is written as "
        "it is",
    .note = "  note: {0}",
    .lookAlikeDate =
        "the item holds {0}, which never gets the date: only a half-width [] with nothing inside "
        "does; type [] with the input method off",
    .lookAlikeMarker =
        "the item holds {0} where a selection marker ^o● would stand, and it is no marker; type ^o "
        "half-width, in small letters",
    .lookAlikeRadio =
        "the item holds {0}, the kanji for zero, where a radio button ○ would stand; no click "
        "flips it: choose the symbol ○ among the input method's candidates for まる",
    .lookAlikeBox =
        "the item holds {0} (the katakana ro or the kanji for mouth) where a check box □ would "
        "stand; no click flips it: choose the symbol □ among the input method's candidates for "
        "しかく",
    .written = "  written: {0}",
    .form = "  holds glyphs: yes, so its characters are laid out",
    .metrics = "  size class {0}, alignment {1} ({4}): width {2}, spacing {3}",
    .head = "  head x {0}",
    .headDetail = "  head x {0} = reference x {1} - extent {2} * alignment {3} / 2",
    .blank = "(blank)",
    .click = "  click x {0}",
    .cells = "  characters (left x; a glyph flips for a click in its zone):",
    .glyph = "glyph",
    .hitMark = "<- hit",
    .zone = "zone ({0}, {1}]",
    .zoneOpen = "zone ({0}, ...)",
    .zoneNone = "no click reaches it",
    .leftOut = "  ... {0} {0|character|characters} left out (--all shows every one)",
    .hit = "  hit: {0} at x = {1}, {2} character, written {3}",
    .alreadySelected =
        "  this radio button was selected already: it stays selected, and looks as it did",
    .noHit = "  no hit: {0}",
    .nanClick = "the click x is not a number",
    .noGlyph = "the text holds no glyph (the one in the line stands before the text)",
    .noClick = "no click record (the click x is the default -100000)",
    .headNotFinite =
        "the item starts at x = {0}, from its first number \"{1}\" and its third \"{2}\": no "
        "click reaches a glyph there; write numbers of a drawing's size in both",
    .nanGlyphs = "the glyphs' left x are not numbers",
    .clickLeft =
        "the click at x = {0} lies left of every glyph (the leftmost starts at x = {1}; a hit "
        "needs the click strictly right of it)",
    .clickOnEdge =
        "the click at x = {0} lies exactly on a glyph's left edge, and left of every other "
        "glyph's (the leftmost starts at x = {1}; a hit needs the click strictly right of it)",
    .alignStart = "start",
    .alignCentre = "centre",
    .alignEnd = "end",
    .failed =
        "the run stops at line {1}, where the drawing program shows \"{2}\": {3}; this line and "
        "the lines after it are not written, so their text vanishes from the drawing",
    .failedAtOnce =
        "the run stops at once, at line {1}, and the drawing program shows \"{2}\": {3}; none "
        "of the selected lines are written, so their text vanishes from the drawing",
    .cause = "{0}; typical cause: {1}",
    .svgTitle = "formtext: click x = {0} (glyphs yellow, hit orange, click zones shaded)",
    .svgNoClick = "formtext: no click record (glyphs yellow, click zones shaded)",
    .svgFailed =
        "the run stops at line {1}, where the drawing program shows \"{2}\": the picture shows "
        "what it had read",
    .svgLine = "line {0}",
    .svgBecomes = "becomes {0}",
    .svgAxis = "x (drawing units)",
    .svgOwnScales = "x (drawing units): each form on a scale of its own, its ends marked under it",
    .svgLeftOut = "{0} left out",
    .svgMoreForms = "{0} more {0|form is|forms are} not drawn here",
    .formsSummary =
        "forms: {0} form {0|item|items}, {1} {1|glyph|glyphs}, {2} date {2|field|fields}",
    .formsNoProblem = "no problem found: every glyph can be clicked",
    .formsProblems = "{0} {0|problem|problems}, the first at line {1}:",
    .formsMoreProblems = "  ... and {0} more {0|problem|problems}",
    .formsProblemAt = "line {0}: {1}",
    .formsClick = "click x in this file: {0} (the zones do not depend on it)",
    .formsNoClick = "no click record: fine for a check, as the zones do not depend on it",
    .formsDates = "  date fields ([]): {0}, filled with the date of the click",
    .formsWhich = "{0} ({1}, x = {2})",
    .formsGlyph = "  {0}: a click in ({1}, {2}] writes {3}",
    .formsGlyphOpen = "  {0}: a click anywhere right of x = {1} writes {2}",
    .formsGlyphUnreached = "  {0}: no click reaches it",
    .formsMoreGlyphs =
        "  ... and {0} more {0|glyph|glyphs}, not listed; a problem of any of them is listed above",
    .formsMoreItems =
        "{0} more form {0|item is|items are} not listed; their problems are counted above",
    .formsStops =
        "; the drawing program then shows the label \"{0}\", and the lines after it are not "
        "written",
    .formsStopsAll =
        "; the drawing program then shows the label \"{0}\", and none of the selected lines are "
        "written",
    .formsStopsLater = "; once line {1} is mended, a click stops here too, under the label \"{0}\"",
    .formsClickUnread =
        "the first number of the click position, \"{0}\", does not read; the drawing program "
        "writes it, so start the command again with a click on the drawing",
    .formsAlignmentUnread =
        "the alignment line \"{0}\" has no digit after cc; in the drawing program, choose the "
        "text's alignment (start, centre or end) again",
    .formsNoEntry =
        "size class (文字種) {1} of \"{0}\" has no entry in {2}, which has 1 to {3}; in the "
        "drawing program, give the item a size class from 1 to {3}",
    .formsNoTable =
        "size class (文字種) {1} of \"{0}\" has no entry: the file has no {2}; the drawing "
        "program must write one",
    .formsWidthTable = "the width table (hcw)",
    .formsSpacingTable = "the spacing table (hcd)",
    .formsEntryUnread = "entry {1} of {0}, \"{2}\", does not read as a number",
    .formsCn0Unread = "number {1} of the size-class line \"{0}\", \"{2}\", does not read",
    .formsClassUnread = "the size-class record \"{0}\" has no class digit after cn",
    .formsWordUnread =
        "the {0} number of the item, \"{1}\", does not read; write it as a plain number such as "
        "12.5",
    .formsFirst = "first",
    .formsThird = "third",
    .formsMetricsUnusable =
        "width {0} and spacing {1} are not usable (not finite, a width not above 0 or a spacing "
        "below 0): glyphs may be out of reach or their zones overlap; check the item's size class "
        "(文字種) and, for size class 0, its width and spacing",
    .formsEmptyZone =
        "{0} ({1} character, x = {2}) cannot be clicked: its zone, up to x = {3}, is empty, as a "
        "later glyph does not start right of it",
    .formsDotsOnly =
        "the item's only glyph is ●, which makes no form: no click flips it; use ○ for a "
        "radio button",
    .formsSvgTitle =
        "formtext: the forms of the file (glyphs yellow, click zones shaded, problems red)",
    .usage =
        "usage: formtext-explain [--forms] [--svg FILE] [--out FILE] [--all] [--detail] "
        "[--lang ja|en] [FILE]\n"
        "  Shows what formtext sees in an exchange file (jwc_temp.txt in the current\n"
        "  folder unless FILE is given): the click, the metrics, the left x of every\n"
        "  character and which glyph the click flips. Writes no r_temp.txt.\n"
        "  --forms      checks every form of the file before anyone clicks: the zone\n"
        "               where a click flips each glyph, and every problem found\n"
        "  --answer-unchanged  with --forms: answers jwc_temp.txt with the drawing as\n"
        "               it is (r_temp.txt), for check-forms.bat\n"
        "  --svg FILE   also draws the forms to scale into an SVG picture\n"
        "  --out FILE   writes the explanation to FILE (UTF-8, for Notepad)\n"
        "  --all        lists every character of long text items\n"
        "  --detail     shows how each figure is worked out\n"
        "  --lang ja|en the language (default: the user's)\n"
        "  --version    the version\n"
        "  --compare BEFORE AFTER  shows both files, numbered, the changed lines of\n"
        "               AFTER marked with *\n"
        "  Exit status: 0 done (with --forms: no problem found), 1 problems found\n"
        "  (--forms), 2 the command could not do its job: a file it could not read or\n"
        "  write, or wrong arguments.\n",
    .unknownOption = "formtext-explain: unknown option {0}",
    .missingValue = "formtext-explain: {0} needs a file name after it",
    .compareNeedsTwo =
        "formtext-explain: --compare needs two files after it: BEFORE (the drawing program's "
        "file) and AFTER (formtext's answer)",
    .compareAlone = "formtext-explain: --compare goes with no other option but --lang, and no FILE",
    .answerUnchangedAlone =
        "formtext-explain: --answer-unchanged goes with --forms and no FILE: it answers the "
        "jwc_temp.txt of the current folder",
    .twoFiles = "formtext-explain: give one FILE only",
    .badLanguage = "formtext-explain: --lang takes ja or en",
    .cannotRead = "cannot read {0}: {1}",
    .cannotWrite = "cannot write {0}",
    .cannotWriteBecause = "cannot write {0}: {1}",
    .missing = "no such file",
    .missingHere = "no such file in the current folder {0}",
    .folder = "it is a folder",
    .notAFile = "it is no file but a device or a pipe; name the file the drawing program wrote",
    .unreadable = "it cannot be opened or read",
    .svgOverInput =
        "formtext-explain: {0} is the file being explained; the picture would overwrite it. "
        "Name another file for --svg, such as picture.svg",
    .svgOverOther =
        "formtext-explain: {0} exists and is no SVG picture; it is left as it is. Name another "
        "file for --svg, such as picture.svg",
    .svgOverExchange =
        "formtext-explain: {0} is a file the drawing program and formtext exchange; the "
        "picture would take its place. Name another file for --svg, such as picture.svg",
    .sameOutputs =
        "formtext-explain: --out and --svg both name {0}; one file cannot hold both. Name "
        "another file for one of them",
    .svgWritten = "picture written to {0}",
    .outOverInput =
        "formtext-explain: {0} is the file being explained; the explanation would overwrite it. "
        "Name another file for --out, such as explained.txt",
    .outOverExchange =
        "formtext-explain: {0} is a file the drawing program and formtext exchange; the "
        "explanation would take its place. Name another file for --out, such as explained.txt",
    .outWritten = "explanation written to {0}",
};

// The values keep the numbers they have in kEnglish, but a sentence may place them in another
// order or leave some out: summaryFlip names {2} before {1}, and summaryDates has no use for {2},
// which picks line or lines in English. Nouns here have no plural, so plain {k} fields are enough.
// Some texts are made to join without a space: formsWordUnread has {0} directly before 数値, so the
// word put there must bring its own の, as formsFirst does. The formsStops texts open with 。, which
// ends the sentence they are added to.
constexpr Messages kJapanese = {
    .summaryHead =
        "このクリックで変わること（クリック位置 x = {0}、文字 {1} 個のうちフォーム {2} 個）:",
    .summaryNoClick = "なし",
    .summaryFlip = "  {0} 行目: {2}の {1} が {3} になります",
    .summaryAlready = "  {0} 行目: {2}の {1} はすでに選ばれているので、変わりません",
    .summaryMore = "  ほかに {0} 個の記号が切り替わります",
    .summaryNoFlip = "  切り替わる記号はありません（理由は下の各行をご覧ください）",
    .summaryDates = "  {0} 行目: [] に日付 {1} が入ります",
    .summaryListed = "、",
    .summaryMoreLines = " ほか {0} 行",
    .summaryStops =
        "  {0} "
        "行目で止まります。作図ソフトには「{1}」と表示され、その行から後の文字は図面から消えます",
    .summaryStopsAtOnce =
        "  最初に読む {0} "
        "行目で止まります。作図ソフトには「{1}」と表示され、選んだ文字はどれも図面から消えます",
    .summaryFollows = "（以下は各行の詳しい説明と、作図ソフトが書いた記録です）",
    .warnBom =
        "注意: このファイルは先頭に UTF-8 の BOM があり、UTF-8 のようです。"
        "作図ソフトはコードページ 932（Shift_JIS）で書きます。Shift_JIS で保存し直すか"
        "（メモ帳では「名前を付けて保存」で文字コードを ANSI にします）、作図ソフトに書き直させて"
        "ください",
    .warnUtf8 =
        "注意: このファイルは UTF-8 のようです。作図ソフトはコードページ 932（Shift_JIS）で"
        "書きます。Shift_JIS で保存し直すか（メモ帳では「名前を付けて保存」で文字コードを ANSI "
        "にします）、作図ソフトに書き直させてください",
    .warnUtf16 =
        "注意: このファイルは UTF-16（メモ帳の「Unicode」）のようです。作図ソフトはコードページ "
        "932（Shift_JIS）で書きます。Shift_JIS で保存し直すか（メモ帳では「名前を付けて保存」で"
        "文字コードを ANSI にします）、作図ソフトに書き直させてください",
    .warnBinary =
        "注意: このファイルには NUL バイトがあり、作図ソフトが書く文字のファイルではありません。"
        "作図ソフトに jwc_temp.txt を書き直させてください",
    .warnEmpty =
        "注意: このファイルは空です。確かめるものがありません。作図ソフトに jwc_temp.txt を"
        "書き直させてください",
    .warnCrOnly =
        "注意: このファイルは行の終わりが CR だけなので、全体が 1 行として読まれます。作図ソフトは"
        " CR LF で書きます。Windows の改行（CR LF）で保存し直すか、作図ソフトに書き直させて"
        "ください",
    .warnBytes = "注意: {0} 行目に、コードページ 932 の文字ではないバイトがあります",
    .dateStyle = "日付の書き方: {0}（{1} の設定）",
    .dateStyleDefault = "日付の書き方: {0}（既定。{1} に設定ファイルはありません）",
    .dateStyleFallback = "日付の書き方: {0}（既定）",
    .settingsUnreadable = "注意: 設定ファイル {0} を読めないため、既定の日付の書き方を使います",
    .settingsTooLarge =
        "注意: 設定ファイル {0} は 64 KiB "
        "より大きいため読み込みません。既定の日付の書き方を使います",
    .settingsUnknownStyle =
        "注意: 設定ファイル {0} の日付の書き方「{1}」はありません。既定の書き方を使います。"
        "使える書き方は iso、iso-padded、slash、slash-padded、kanji、wareki、wareki-short です",
    .settingsWrongSection =
        "注意: 設定ファイル {0} の style が [date] の項目の外にあるため、既定の日付の書き方を"
        "使います。[date] の行の下に書いてください",
    .settingsUtf16 =
        "注意: 設定ファイル {0} は UTF-16（メモ帳の「Unicode」）で保存されているため読みません。"
        "既定の日付の書き方を使います。メモ帳の「名前を付けて保存」で、文字コードを UTF-8 か "
        "ANSI にしてください",
    .settingsLine = "注意: {0} の {1} 行目「{2}」: {3}",
    .noteNoEquals = "「=」がありません。style = wareki のように書いてください",
    .noteWideBrackets = "括弧が全角です。半角で [date] と書いてください",
    .noteWideEquals = "「＝」が全角です。半角の = にしてください",
    .noteWideSpace = "名前の前後に全角の空白があります。半角の空白にするか、空白を消してください",
    .noteWideLetters = "名前が全角の文字です。半角で style と書いてください",
    .noteUnknownName =
        "読む名前は style だけです（書き間違いではありませんか）。style = wareki のように書いて"
        "ください",
    .noteUnknownStyle =
        "この名前の日付の書き方はありません。使える書き方は iso、iso-padded、slash、"
        "slash-padded、kanji、wareki、wareki-short です",
    .noteOutsideDate = "[date] の項目の外にあります。[date] の行の下に書いてください",
    .dateStyleNone = "日付の書き方: {0}（既定。{1} には日付の書き方の設定がありません）",
    .settingsHiddenExtension =
        "注意: {0} があります。拡張子が表示されていないと formtext.ini に見えますが、formtext が"
        "読むのは {1} だけです。名前を変えてください（エクスプローラーの「表示」で「ファイル名"
        "拡張子」をオンにします）",
    .settingsElsewhere =
        "注意: 設定ファイル {0} がありますが、formtext が読むのは formtext.exe と同じフォルダーの"
        " {1} だけです。そちらへ移してください",
    .clickX = "クリック位置 x: {0}",
    .clickNone = "クリック位置 x: なし（クリック位置の行がありません）",
    .clickUnread =
        "クリック位置 x: {0} 行目（クリック位置の行、hp1ch）の 1 つ目の数値「{1}」が読めません",
    .notReadBefore = "{0}読んでいません（{1} 行目で止まったため）",
    .widthTable = "文字幅の表:",
    .spacingTable = "文字間隔の表:",
    .none = " なし",
    .line = "{0} 行目: {1}",
    .noForm = "  記号: ラジオボタンもチェックボックス（○、◯、□、■）もないので、日付だけを入れます",
    .noFormNoDate =
        "  記号: ラジオボタンもチェックボックス（○、◯、□、■）も [] "
        "もないので、そのまま書き出します",
    .note = "  注意: {0}",
    .lookAlikeDate =
        "{0} があります。ここには日付が入りません（日付が入るのは、中に何もない半角の [] "
        "だけです）。日本語入力をオフにして [] を入力してください",
    .lookAlikeMarker =
        "選択の印 ^o● の所に {0} があります。印になりません。半角小文字の ^o を入力してください",
    .lookAlikeRadio =
        "{0}（漢数字のゼロ）があります。ラジオボタンの ○ "
        "ではないので、クリックしても切り替わりません。「まる」の変換候補から記号の ○ "
        "を選んでください",
    .lookAlikeBox =
        "{0}（カタカナの「ロ」か漢字の「口」）があります。チェックボックスの □ "
        "ではないので、クリックしても切り替わりません。「しかく」の変換候補から記号の □ "
        "を選んでください",
    .written = "  書き出し: {0}",
    .form = "  記号: あり。各文字の位置を求めます",
    .metrics = "  文字種 {0}、文字寄せ {1}（{4}）: 文字幅 {2}、文字間隔 {3}",
    .head = "  先頭の x: {0}",
    .headDetail = "  先頭の x {0} = 基準の x {1} - 幅 {2} × 文字寄せ {3} ÷ 2",
    .blank = "（空白）",
    .click = "  クリック位置 x {0}",
    .cells = "  文字（左端の x。記号は、その範囲をクリックすると切り替わります）:",
    .glyph = "記号",
    .hitMark = "<- 切り替え",
    .zone = "{0} より右、{1} までをクリックすると切り替わります",
    .zoneOpen = "{0} より右をクリックすると切り替わります",
    .zoneNone = "どこをクリックしても切り替わりません",
    .leftOut = "  …（{0} 文字を省略しました。--all ですべて表示します）",
    .hit = "  切り替え: {2}の {0}（x = {1}）。クリックすると {3} になります",
    .alreadySelected =
        "  このボタンはすでに選ばれています。選ばれたままなので、見た目は変わりません",
    .noHit = "  切り替えなし: {0}",
    .nanClick = "クリック位置の x が数値ではありません",
    .noGlyph = "文字列に記号がありません（記号は文字列より前にあります）",
    .noClick = "クリック位置の行がありません（x は既定の -100000 です）",
    .headNotFinite =
        "この文字の先頭の x が {0} です（1 つ目の数値「{1}」と 3 つ目の数値「{2}」から求めます）。"
        "ここではどこをクリックしても記号に届きません。どちらも図面の大きさに合う数値にしてくださ"
        "い",
    .nanGlyphs = "記号の左端の x が数値ではありません",
    .clickLeft =
        "クリック位置 x = {0} は、どの記号よりも左です（いちばん左の記号の左端は x = {1} です。"
        "切り替えるには、それより右をクリックします）",
    .clickOnEdge =
        "クリック位置 x = {0} は、記号の左端ちょうどで、ほかのどの記号よりも左です（いちばん左"
        "の記号の左端は x = {1} です。切り替えるには、それより右をクリックします）",
    .alignStart = "左",
    .alignCentre = "中央",
    .alignEnd = "右",
    .failed =
        "{1} 行目で止まります。作図ソフトには「{2}」と表示されます: {3}。この行から後は書き出され"
        "ないので、図面から文字が消えます",
    .failedAtOnce =
        "最初に読む {1} 行目で止まります。作図ソフトには「{2}」と表示されます: {3}。選んだ文字は"
        "どれも書き出されないので、図面から消えます",
    .cause = "{0}。主な原因: {1}",
    .svgTitle =
        "formtext: クリック位置 x = {0}（記号は黄色、切り替えた記号は橙、クリック範囲は網掛け）",
    .svgNoClick = "formtext: クリック位置の行がありません（記号は黄色、クリック範囲は網掛け）",
    .svgFailed =
        "{1} 行目で止まります（作図ソフトには「{2}」と表示されます）。図は止まるまでに読んだ分です",
    .svgLine = "{0} 行目",
    .svgBecomes = "→ {0}",
    .svgAxis = "x（図面の単位）",
    .svgOwnScales = "x（図面の単位）: フォームごとの縮尺で、両端の x を下に示します",
    .svgLeftOut = "{0} 文字省略",
    .svgMoreForms = "ほかの {0} 個のフォームはここには描いていません",
    .formsSummary = "フォーム: フォームの文字 {0} 個、記号 {1} 個、日付欄 {2} 個",
    .formsNoProblem = "問題は見つかりませんでした。どの記号もクリックできます",
    .formsProblems = "問題が {0} 件あります（最初は {1} 行目）:",
    .formsMoreProblems = "  ...ほかに {0} 件の問題があります",
    .formsProblemAt = "{0} 行目: {1}",
    .formsClick = "このファイルのクリック位置 x: {0}（クリック範囲はクリック位置によりません）",
    .formsNoClick =
        "クリック位置の行はありません。クリック範囲はクリック位置によらないので、確認には差し支えあ"
        "りません",
    .formsDates = "  日付欄（[]）が {0} 個あり、クリックした日の日付が入ります",
    .formsWhich = "{0}（{1}、x = {2}）",
    .formsGlyph = "  {0}: x が {1} より大きく {2} 以下の所をクリックすると {3} になります",
    .formsGlyphOpen = "  {0}: x が {1} より大きい所をクリックすると {2} になります",
    .formsGlyphUnreached = "  {0}: どこをクリックしても切り替わりません",
    .formsMoreGlyphs = "  …ほかに {0} 個の記号があります。一覧は省きますが、問題は上に挙げています",
    .formsMoreItems =
        "ほかに {0} 個のフォームの文字があります。一覧は省きますが、問題は上の件数に含みます",
    .formsStops = "。作図ソフトには「{0}」と表示され、この行から後は書き出されません",
    .formsStopsAll = "。作図ソフトには「{0}」と表示され、選んだ文字はどれも書き出されません",
    .formsStopsLater = "。{1} 行目を直しても、クリックするとこの行で止まり「{0}」と表示されます",
    .formsClickUnread =
        "クリック位置の 1 つ目の数値「{0}」が読めません。これは作図ソフトが書く値です。図面を"
        "クリックして、もう一度コマンドを始めてください",
    .formsAlignmentUnread =
        "文字寄せの行「{0}」の cc の後に数字がありません。作図ソフトで、この文字の寄せ（左・"
        "中央・右）を選び直してください",
    .formsNoEntry =
        "文字種 {1}（「{0}」）の値が{2}にありません（表にあるのは 1～{3}）。作図ソフトで、"
        "この文字の文字種を 1～{3} のどれかにしてください",
    .formsNoTable =
        "文字種 {1}（「{0}」）の値がありません。ファイルに{2}がないため、作図ソフトが書く必要が"
        "あります",
    .formsWidthTable = "文字幅の表（hcw）",
    .formsSpacingTable = "文字間隔の表（hcd）",
    .formsEntryUnread = "{0}の {1} 番目の値「{2}」が数値として読めません",
    .formsCn0Unread = "文字種の行「{0}」の {1} つ目の数値「{2}」が読めません",
    .formsClassUnread = "文字種の行「{0}」の cn の後に数字がありません",
    .formsWordUnread = "この文字の、{0}数値「{1}」が読めません。12.5 のような数値にしてください",
    .formsFirst = "1 つ目の",
    .formsThird = "3 つ目の",
    .formsMetricsUnusable =
        "文字幅 {0}、文字間隔 {1} が使えません（有限でないか、幅が 0 "
        "以下か、間隔が負です）。クリックできない記号や、範囲が重なる記号があります。この文字の"
        "文字種と、文字種 0 ならその幅と間隔を確かめてください",
    .formsEmptyZone =
        "{0}（{1}、x = "
        "{2}）はクリックできません。後ろの記号がその右から始まらないため、クリック範囲（x = {3} "
        "まで）が空です",
    .formsDotsOnly =
        "記号が ● "
        "だけなので、フォームになりません。クリックしても切り替わりません。ラジオボタンには ○ "
        "を使ってください",
    .formsSvgTitle = "formtext: ファイルのフォーム（記号は黄色、クリック範囲は網かけ、問題は赤）",
    .usage =
        "使い方: formtext-explain [--forms] [--svg ファイル] [--out ファイル] [--all] [--detail] "
        "[--lang ja|en] [ファイル]\n"
        "  作図ソフトが書いたファイル（指定がなければ現在のフォルダーの jwc_temp.txt）を\n"
        "  formtext がどう読むかを表示します。クリック位置、文字幅、各文字の左端の x、\n"
        "  どの記号が切り替わるかがわかります。r_temp.txt は書きません。\n"
        "  --forms         クリックの前に、ファイルのすべてのフォームを確かめます。\n"
        "                  記号ごとのクリック範囲と、見つかった問題を表示します\n"
        "  --answer-unchanged  --forms と一緒に使い、図面を変えない答え（r_temp.txt）を\n"
        "                  書きます（check-forms.bat 用）\n"
        "  --svg ファイル  フォームの図を SVG ファイルに書きます\n"
        "  --out ファイル  説明をファイルに書きます（メモ帳で読める UTF-8）\n"
        "  --all           長い文字列の文字もすべて表示します\n"
        "  --detail        各数値の求め方も表示します\n"
        "  --lang ja|en    表示の言語（既定はユーザーの言語）\n"
        "  --version       バージョンを表示します\n"
        "  --compare 前 後 二つのファイルを行番号付きで表示し、後のファイルの変わった\n"
        "                  行に * を付けます\n"
        "  終了コード: 0 完了（--forms では問題なし）、1 問題あり（--forms）、\n"
        "  2 処理できなかった（読めない・書けないファイルがある、または引数の誤り）\n",
    .unknownOption = "formtext-explain: {0} というオプションはありません",
    .missingValue = "formtext-explain: {0} の後にファイル名を指定してください",
    .compareNeedsTwo =
        "formtext-explain: --compare の後に、作図ソフトが書いたファイルと formtext の処理結果の"
        "2 つのファイル名を指定してください",
    .compareAlone =
        "formtext-explain: --compare は --lang のほかのオプションやファイル名とは一緒に使えません",
    .answerUnchangedAlone =
        "formtext-explain: --answer-unchanged は --forms と一緒に、ファイル名なしで使います"
        "（現在のフォルダーの jwc_temp.txt に答えます）",
    .twoFiles = "formtext-explain: ファイルは一つだけ指定してください",
    .badLanguage = "formtext-explain: --lang には ja か en を指定してください",
    .cannotRead = "{0} を読めません: {1}",
    .cannotWrite = "{0} に書き込めません",
    .cannotWriteBecause = "{0} に書き込めません: {1}",
    .missing = "ファイルがありません",
    .missingHere = "現在のフォルダー {0} にありません",
    .folder = "フォルダーです",
    .notAFile = "ファイルではなく、装置かパイプです。作図ソフトが書いたファイルを指定してください",
    .unreadable = "開けないか、読み取れません",
    .svgOverInput =
        "formtext-explain: {0} は調べているファイルです。図で上書きしてしまうため書きません。"
        "--svg には picture.svg など別のファイル名を指定してください",
    .svgOverOther =
        "formtext-explain: {0} は SVG の図ではないファイルです。そのまま残します。"
        "--svg には picture.svg など別のファイル名を指定してください",
    .svgOverExchange =
        "formtext-explain: {0} は作図ソフトと formtext がやり取りするファイルです。図で"
        "置き換えてしまうため、--svg には picture.svg など別のファイル名を指定してください",
    .sameOutputs =
        "formtext-explain: --out と --svg に同じファイル {0} が指定されています。"
        "どちらかに別のファイル名を指定してください",
    .svgWritten = "図を {0} に書きました",
    .outOverInput =
        "formtext-explain: {0} は調べているファイルです。上書きしてしまうため書きません。"
        "--out には explained.txt など別のファイル名を指定してください",
    .outOverExchange =
        "formtext-explain: {0} は作図ソフトと formtext がやり取りするファイルです。説明で"
        "置き換えてしまうため、--out には explained.txt など別のファイル名を指定してください",
    .outWritten = "説明を {0} に書きました",
};

}  // namespace

// Hands out a reference to one of the two constant tables, not a copy. Both have static storage,
// so callers may keep the reference, or a view of a text in it, for as long as the program runs.
const Messages& messagesFor(Language language) {
  // English is the fallback: a Language value other than kJapanese ends up there, so a language
  // added to the enum would show English text until it gets a table and a case here.
  return language == Language::kJapanese ? kJapanese : kEnglish;
}

// Names an alignment for the reader, in the language of the table passed in. The numbers fit the
// formula in headDetail, where the head lies extent * alignment / 2 left of the reference x: with
// an extent of 10, alignment 0 moves it by 0 (start), 1 by 5 (centre) and 2 by 10 (end). The
// result is a view of the table's text, so it lasts as long as that text does.
std::string_view alignmentWord(double alignment, const Messages& words) {
  // Comparing doubles with == works here because 1 and 2 are held exactly, and an alignment read
  // from a single digit arrives as just such a whole number. Whatever equals neither, NaN
  // included, gets the word for start, so the function has an answer for every input.
  return alignment == 1 ? words.alignCentre : alignment == 2 ? words.alignEnd : words.alignStart;
}

// Replaces the fields of a pattern in one pass from left to right and copies everything else.
// Value 0 is the first in the list, and a value may be used several times, in any order or not at
// all. Inserted text goes straight to the output and is not scanned again, so a drawing's text
// that happens to contain {0} appears as it is. Patterns are trusted to be well formed in one
// sense only: a malformed field raises no error but shows up in the output, which makes a typing
// mistake in a table visible.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  // The scan goes byte by byte, which suits UTF-8: each byte of a character outside ASCII is 0x80
  // or above, so no part of a Japanese character can pass for a brace, a bar or a digit. That
  // would not hold for code page 932, where the second byte of a character can have the value of a
  // brace or a bar.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // The length test comes first, so that the two bytes after the brace are looked at only where
    // they exist; a brace among the last two bytes of the pattern is plain text. One digit is all
    // a field can have: in "{10}" the third byte is 0, neither } nor |, so the four characters are
    // copied as they stand. A pattern can therefore address ten values at most, 0 to 9.
    const bool field = c == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '0' &&
                       pattern[i + 1] <= '9' && (pattern[i + 2] == '}' || pattern[i + 2] == '|');
    // For a plain {k} this finds the brace at i + 2. For a choice it finds the first } after the
    // words, so neither word can contain a closing brace, and a field cannot be nested in a
    // choice.
    const std::size_t close = field ? pattern.find('}', i) : std::string_view::npos;
    // Two cases meet here: a byte that starts no field, and a choice such as "{0|item" whose
    // closing brace is missing. Both copy just this one byte and let the scan go on with the next,
    // so in "{x{0}" the first brace and the x are kept and the field after them is still filled.
    if (close == std::string_view::npos) {
      out += c;
      continue;
    }
    // The test above has shown the byte to be a digit, so the difference lies between 0 and 9 and
    // the cast to an unsigned type cannot wrap.
    const std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '0');
    // A field whose number is beyond the list becomes empty text instead of a read past its end:
    // with two values, {2} disappears from the sentence. begin() is used because an
    // initializer_list has no index operator. The view borrows the caller's text, which has to
    // live until fill returns; the output holds a copy.
    const std::string_view value = k < values.size() ? values.begin()[k] : std::string_view();
    // The byte after the digit decides the kind of field. It is either } or | at this point, so
    // the other branch can rely on a bar at i + 2 and on close being at least i + 3, which keeps
    // the length close - i - 3 from falling below zero.
    if (pattern[i + 2] == '}') {
      out += value;
    } else {
      // {k|one|many}: the word for one where value k is 1.
      const std::string_view forms = pattern.substr(i + 3, close - i - 3);
      // For "{1|item|items}" at i = 0, close is 13, so forms is the ten bytes "item|items" and bar
      // is 4. Only the first bar separates; a further one would belong to the second word.
      const std::size_t bar = forms.find('|');
      // The value is compared as text, so exactly "1" takes the first word, while "0", "12" and
      // even "1.0" take the second; a count must be passed as plain digits. In the example above,
      // "1" gives "item" and "3" gives "items". A choice without a second word, such as "{0|x}",
      // yields x for "1", since substr accepts npos as a length, and nothing for other values.
      // That case must be tested before the last line, where bar + 1 would wrap round to 0 and
      // return the whole text.
      out += value == "1"                    ? forms.substr(0, bar)
             : bar == std::string_view::npos ? std::string_view()
                                             : forms.substr(bar + 1);
    }
    // Moves to the closing brace, and the loop's own ++i then steps past it. Without this the rest
    // of the field, such as "0}", would be copied after its value.
    i = close;
  }
  return out;
}

// Joins what a step does and its typical cause into one sentence, using the table's cause pattern.
// Both parts come from the step's StepInfo, which holds them in the two languages. The result has
// no full stop, so it can stand inside a longer message.
std::string stepMeaning(Step step, Language language) {
  const StepInfo& info = stepInfo(step);
  // The same test that messagesFor makes, so the pattern and the words put into it agree: any
  // language but Japanese takes the English pattern together with the English fields. A further
  // language would need a change in both places.
  const bool ja = language == Language::kJapanese;
  // The order of the two values is fixed by the pattern: {0} is what the step does and {1} is the
  // cause. The temporary list lasts until the call is finished and fill returns its own string, so
  // nothing in the result points back to it.
  return fill(messagesFor(language).cause,
              {ja ? info.doesJa : info.doesEn, ja ? info.causeJa : info.causeEn});
}

// Gives the place of a character in its text, with n counted from 1. The two languages return
// different amounts of the phrase: for 3 the English result is "third", and patterns such as
// summaryFlip add the word character themselves, while the Japanese result "3 文字目" already
// includes it. Changing one side therefore means changing the patterns that use it, or the word
// would appear twice or be missing.
std::string characterOrdinal(std::size_t n, Language language) {
  // Japanese needs neither a list of words nor a choice of suffix, because the same ending follows
  // any number; 1 and 21 become "1 文字目" and "21 文字目".
  if (language == Language::kJapanese) return std::to_string(n) + " 文字目";
  static const char* const kWords[] = {"first", "second",  "third",  "fourth", "fifth",
                                       "sixth", "seventh", "eighth", "ninth",  "tenth"};
  // The lower bound matters as much as the upper one: n is unsigned, so for 0 the index n - 1
  // would wrap to a huge number. With the test, 0 passes on to the numerals below and becomes
  // "0th".
  if (n >= 1 && n <= 10) return kWords[n - 1];
  // The default covers the numbers that end in 0 or in 4 to 9, and also the exceptions that the
  // next test holds back.
  const char* suffix = "th";
  // Numbers ending in 11, 12 or 13 keep "th" although their last digit is 1, 2 or 3. The remainder
  // by 100 catches them in every hundred: 111 leaves 11 and becomes "111th", while 101 leaves 1
  // and becomes "101st". A test of n itself against 11 to 13 would turn 111 into "111st".
  if (n % 100 < 11 || n % 100 > 13) {
    // The last digit has a single value, so at most one of these three tests succeeds and their
    // order does not matter: 21 gives "21st", 42 gives "42nd", 103 gives "103rd", and 24 keeps
    // "th".
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

}  // namespace formtext
