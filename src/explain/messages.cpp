#include "explain/messages.h"

namespace formtext {

namespace {

constexpr Messages kEnglish = {
    .warnBom =
        "warning: this file starts with a UTF-8 byte-order mark, so it looks like UTF-8; "
        "the host writes code page 932 (Shift_JIS). Save it again as Shift_JIS (in Notepad: "
        "Save As, encoding ANSI on a Japanese Windows), or let the drawing program write it anew",
    .warnUtf8 =
        "warning: this file looks like UTF-8; the host writes code page 932 (Shift_JIS). Save it "
        "again as Shift_JIS (in Notepad: Save As, encoding ANSI on a Japanese Windows), or let "
        "the drawing program write it anew",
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
    .clickX = "click x: {0}",
    .clickNone = "click x: none (no click record)",
    .clickUnread = "click x: word 1 \"{1}\" of line {0} (hp1ch) does not read as a number",
    .notReadBefore = "{0}not read: the run stopped at line {1}, before it",
    .widthTable = "width table:",
    .spacingTable = "spacing table:",
    .none = " none",
    .line = "line {0}: {1}",
    .noForm =
        "  holds glyphs: no radio button or check box (○, ◯, □, ■), so only its dates are "
        "filled in",
    .written = "  written: {0}",
    .form = "  holds glyphs: yes, so its characters are laid out",
    .metrics = "  size class {0}, alignment {1}: width {2}, spacing {3}",
    .head = "  head x {0}",
    .headDetail = "  head x {0} = reference x {1} - extent {2} * alignment {3} / 2",
    .blank = "(blank)",
    .click = "  click x {0}",
    .cells = "  characters (left x; a glyph flips for a click in its zone):",
    .glyph = "glyph",
    .hitMark = "<- hit",
    .zone = "zone ({0}, {1}]",
    .zoneOpen = "zone ({0}, ...)",
    .leftOut = "  ... {0} characters left out (--all shows every one)",
    .hit = "  hit: {0} at x = {1}, {2} character, written {3}",
    .noHit = "  no hit: {0}",
    .nanClick = "the click x is not a number",
    .noGlyph = "the text holds no glyph (the one in the line stands before the text)",
    .noClick = "no click record (the click x is the default -100000)",
    .nanGlyphs = "the glyphs' left x are not numbers",
    .clickLeft =
        "the click at x = {0} lies left of every glyph or on a left edge (the first "
        "glyph starts at x = {1}; a hit needs the click strictly right of it)",
    .failed = "the run failed in pass {0} at line {1} under the label \"{2}\": {3}",
    .cause = "{0}; typical cause: {1}",
    .svgTitle = "formtext: click x = {0} (glyphs yellow, hit orange, click zones shaded)",
    .svgNoClick = "formtext: no click record (glyphs yellow, click zones shaded)",
    .svgFailed =
        "the run failed in pass {0} at line {1} under the label \"{2}\": the picture shows what "
        "it had read",
    .svgLine = "line {0}",
    .svgBecomes = "becomes {0}",
    .svgAxis = "x (drawing units)",
    .svgLeftOut = "{0} left out",
    .svgMoreForms = "{0} more forms are not drawn",
    .usage =
        "usage: formtext-explain [--svg FILE] [--out FILE] [--all] [--detail] [--lang ja|en] "
        "[FILE]\n"
        "  Shows what formtext sees in an exchange file (jwc_temp.txt in the current\n"
        "  folder unless FILE is given): the click, the metrics, the left x of every\n"
        "  character and which glyph the click flips. Writes no r_temp.txt.\n"
        "  --svg FILE   also draws the forms to scale into an SVG picture\n"
        "  --out FILE   writes the explanation to FILE (UTF-8, for Notepad)\n"
        "  --all        lists every character of long text items\n"
        "  --detail     shows how each figure is worked out\n"
        "  --lang ja|en the language (default: the user's)\n"
        "  --version    the version\n",
    .unknownOption = "formtext-explain: unknown option {0}",
    .missingValue = "formtext-explain: {0} needs a value",
    .twoFiles = "formtext-explain: give one FILE only",
    .badLanguage = "formtext-explain: --lang takes ja or en",
    .cannotRead = "cannot read {0}: {1}",
    .cannotWrite = "cannot write {0}",
    .missing = "no such file",
    .folder = "it is a folder",
    .unreadable = "it cannot be opened or read",
    .svgOverInput =
        "formtext-explain: {0} is the file being explained; the picture would overwrite it. "
        "Name another file for --svg, such as picture.svg",
    .svgOverOther =
        "formtext-explain: {0} exists and is no SVG picture; it is left as it is. Name another "
        "file for --svg, such as picture.svg",
    .svgWritten = "picture written to {0}",
    .outOverInput =
        "formtext-explain: {0} is the file being explained; the explanation would overwrite it. "
        "Name another file for --out, such as explained.txt",
};

constexpr Messages kJapanese = {
    .warnBom =
        "注意: このファイルは先頭に UTF-8 の BOM があり、UTF-8 のようです。"
        "作図ソフトはコードページ 932（Shift_JIS）で書きます。Shift_JIS で保存し直すか"
        "（メモ帳では「名前を付けて保存」で文字コードを ANSI にします）、作図ソフトに書き直させて"
        "ください",
    .warnUtf8 =
        "注意: このファイルは UTF-8 のようです。作図ソフトはコードページ 932（Shift_JIS）で"
        "書きます。Shift_JIS で保存し直すか（メモ帳では「名前を付けて保存」で文字コードを ANSI "
        "にします）、作図ソフトに書き直させてください",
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
    .clickX = "クリック位置 x: {0}",
    .clickNone = "クリック位置 x: なし（クリック位置の行がありません）",
    .clickUnread = "クリック位置 x: {0} 行目 hp1ch の 1 語目「{1}」が数値として読めません",
    .notReadBefore = "{0}読んでいません（{1} 行目で止まったため）",
    .widthTable = "文字幅の表:",
    .spacingTable = "文字間隔の表:",
    .none = " なし",
    .line = "{0} 行目: {1}",
    .noForm = "  記号: ラジオボタンもチェックボックス（○、◯、□、■）もないので、日付だけを入れます",
    .written = "  書き出し: {0}",
    .form = "  記号: あり。各文字の位置を求めます",
    .metrics = "  文字種 {0}、文字寄せ {1}: 文字幅 {2}、文字間隔 {3}",
    .head = "  先頭の x: {0}",
    .headDetail = "  先頭の x {0} = 基準の x {1} - 幅 {2} × 文字寄せ {3} ÷ 2",
    .blank = "（空白）",
    .click = "  クリック位置 x {0}",
    .cells = "  文字（左端の x。記号は、その範囲をクリックすると切り替わります）:",
    .glyph = "記号",
    .hitMark = "<- 切り替え",
    .zone = "{0} より右、{1} までをクリックすると切り替わります",
    .zoneOpen = "{0} より右をクリックすると切り替わります",
    .leftOut = "  …（{0} 文字を省略しました。--all ですべて表示します）",
    .hit = "  切り替え: {2}の {0}（x = {1}）。r_temp.txt では {3} になります",
    .noHit = "  切り替えなし: {0}",
    .nanClick = "クリック位置の x が数値ではありません",
    .noGlyph = "文字列に記号がありません（記号は文字列より前にあります）",
    .noClick = "クリック位置の行がありません（x は既定の -100000 です）",
    .nanGlyphs = "記号の左端の x が数値ではありません",
    .clickLeft =
        "クリック位置 x = {0} は、どの記号よりも左か、左端ちょうどです（最初の記号の"
        "左端は x = {1} です。切り替えるには、それより右をクリックします）",
    .failed = "{0} 回目の読み込みの {1} 行目で、ラベル「{2}」で止まりました: {3}",
    .cause = "{0}。主な原因: {1}",
    .svgTitle =
        "formtext: クリック位置 x = {0}（記号は黄色、切り替えた記号は橙、クリック範囲は網掛け）",
    .svgNoClick = "formtext: クリック位置の行がありません（記号は黄色、クリック範囲は網掛け）",
    .svgFailed =
        "{0} 回目の読み込みの {1} 行目で「{2}」で止まりました。図は止まるまでに読んだ分です",
    .svgLine = "{0} 行目",
    .svgBecomes = "→ {0}",
    .svgAxis = "x（図面の単位）",
    .svgLeftOut = "{0} 文字省略",
    .svgMoreForms = "ほかの {0} 個のフォームは描いていません",
    .usage =
        "使い方: formtext-explain [--svg ファイル] [--out ファイル] [--all] [--detail] [--lang "
        "ja|en] "
        "[ファイル]\n"
        "  交換ファイル（指定がなければ今のフォルダーの jwc_temp.txt）を formtext が\n"
        "  どう読むかを表示します。クリック位置、文字幅、各文字の左端の x、どの記号が\n"
        "  切り替わるかがわかります。r_temp.txt は書きません。\n"
        "  --svg ファイル  フォームの図を SVG ファイルに書きます\n"
        "  --out ファイル  説明をファイルに書きます（メモ帳で読める UTF-8）\n"
        "  --all           長い文字列の文字もすべて表示します\n"
        "  --detail        各数値の求め方も表示します\n"
        "  --lang ja|en    表示の言語（既定はユーザーの言語）\n"
        "  --version       版を表示します\n",
    .unknownOption = "formtext-explain: {0} というオプションはありません",
    .missingValue = "formtext-explain: {0} の後に値が必要です",
    .twoFiles = "formtext-explain: ファイルは一つだけ指定してください",
    .badLanguage = "formtext-explain: --lang には ja か en を指定してください",
    .cannotRead = "{0} を読めません: {1}",
    .cannotWrite = "{0} に書き込めません",
    .missing = "ファイルがありません",
    .folder = "フォルダーです",
    .unreadable = "開けないか、読み取れません",
    .svgOverInput =
        "formtext-explain: {0} は調べているファイルです。図で上書きしてしまうため書きません。"
        "--svg には picture.svg など別のファイル名を指定してください",
    .svgOverOther =
        "formtext-explain: {0} は SVG の図ではないファイルです。そのまま残します。"
        "--svg には picture.svg など別のファイル名を指定してください",
    .svgWritten = "図を {0} に書きました",
    .outOverInput =
        "formtext-explain: {0} は調べているファイルです。上書きしてしまうため書きません。"
        "--out には explained.txt など別のファイル名を指定してください",
};

}  // namespace

const Messages& messagesFor(Language language) {
  return language == Language::kJapanese ? kJapanese : kEnglish;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
        pattern[i + 1] <= '9') {
      const std::size_t k = static_cast<std::size_t>(pattern[i + 1] - '0');
      if (k < values.size()) out += values.begin()[k];
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

std::string stepMeaning(Step step, Language language) {
  const StepInfo& info = stepInfo(step);
  const bool ja = language == Language::kJapanese;
  return fill(messagesFor(language).cause,
              {ja ? info.doesJa : info.doesEn, ja ? info.causeJa : info.causeEn});
}

std::string characterOrdinal(std::size_t n, Language language) {
  if (language == Language::kJapanese) return std::to_string(n) + " 文字目";
  static const char* const kWords[] = {"first", "second",  "third",  "fourth", "fifth",
                                       "sixth", "seventh", "eighth", "ninth",  "tenth"};
  if (n >= 1 && n <= 10) return kWords[n - 1];
  const char* suffix = "th";
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + suffix;
}

}  // namespace formtext
