/*
 * Defines the table that stepInfo and labelText read: for each step its output label, whether a
 * run can end on it, and what it does and why it fails in two languages. stepInfo uses the Step
 * value itself as the index and does not compare the step member, so the rows must stand in the
 * enum's order, from kNone to kJoinCells; a row out of place would give another step's label. The
 * fields are filled by position, with English before Japanese. Including the header matters for
 * linkage too: its extern declaration makes this const array visible to other sources.
 */
#include "exchange/step_label.h"

namespace formtext {

namespace {

// The shared cause for steps that cannot end a run. In the table it goes together with reported
// set to false: each such row carries this text and its Japanese counterpart, and each row with
// reported true gives causes of its own. A change that lets such a step fail must therefore set
// reported to true and replace both texts in the row. The step's label is filled in even where it
// is not reported, so labelText has an answer for it. The rows hold views of this literal, which
// lasts as long as the program.
constexpr std::string_view kNeverEn = "never seen in this build: nothing in this step can fail";
// The same statement for the causeJa field, to be changed together with the English one. Like the
// other explanations it is UTF-8, while the label in the same row is code page 932, so the two
// kinds of field cannot be joined or printed together without a conversion. The first label shows
// the difference: its eight characters take 16 bytes as escaped there, and would take 24 in UTF-8.
// The explanations can stand as readable text for that reason, provided the compiler reads and
// stores this source as UTF-8; the labels do not depend on that, being escaped.
constexpr std::string_view kNeverJa = "この版では起こりません（この処理は失敗しません）";

}  // namespace

// Labels are code page 932 with every byte escaped, so that no escape
// swallows the character after it; the readable text stands in the comment.
const std::array<StepInfo, kStepCount> kSteps = {{
    {Step::kNone, "", true, "nothing had begun", "memory exhausted before the first line was read",
     "まだ処理を始めていません", "最初の行を読む前にメモリが不足しました"},
    // クリック位置把握
    {Step::kClickRecord, "\x83\x4E\x83\x8A\x83\x62\x83\x4E\x88\xCA\x92\x75\x94\x63\x88\xAC", true,
     "looking for the click record",
     "the click record's first number (the click x) missing, no number, or out of range (1e999)",
     "クリック位置の行（hp1ch）を読んでいます",
     "クリック位置の行の 1 つ目の数値（クリックの x）がないか、読めないか、大きすぎます"},
    // 文字幅を配列に回収
    {Step::kWidthRecord, "\x95\xB6\x8E\x9A\x95\x9D\x82\xF0\x94\x7A\x97\xF1\x82\xC9\x89\xF1\x8E\xFB",
     true, "looking for the width record", "memory exhausted while storing the table",
     "文字幅の行（hcw）を読んでいます", "表を記憶する途中でメモリが不足しました"},
    // 文字間隔を配列に回収
    {Step::kSpacingRecord,
     "\x95\xB6\x8E\x9A\x8A\xD4\x8A\x75\x82\xF0\x94\x7A\x97\xF1\x82\xC9\x89\xF1\x8E\xFB", true,
     "looking for the spacing record",
     "memory exhausted while storing the table; an alignment record cc without a "
     "digit as the file's first line",
     "文字間隔の行（hcd）を読んでいます",
     "表を記憶する途中でメモリが不足しました。または、ファイルの 1 行目にある"
     "文字寄せの行（cc）に数字がありません"},
    // 文字種観察
    {Step::kClassRecord, "\x95\xB6\x8E\x9A\x8E\xED\x8A\xCF\x8E\x40", true,
     "taking a size-class record", "memory exhausted", "文字種の行（cn）を読んでいます",
     "メモリが不足しました"},
    // ch||cvサーチ
    {Step::kTextItemSearch, "\x63\x68\x7C\x7C\x63\x76\x83\x54\x81\x5B\x83\x60", true,
     "looking for a text item",
     "an alignment record without a digit after a line that is not a text item (a "
     "size-class record included); or memory exhausted while reading the next line",
     "文字の行（ch、cv）かどうかを調べています",
     "文字の行ではない行（文字種の行を含む）の直後にある文字寄せの行（cc）に数字がありません。"
     "または、次の行を読む途中でメモリが不足しました"},
    // ch発見→[]がある？
    {Step::kBracketSearch,
     "\x63\x68\x94\xAD\x8C\xA9\x81\xA8\x5B\x5D\x82\xAA\x82\xA0\x82\xE9\x81\x48", false,
     "looking for an empty bracket pair", kNeverEn, "空の括弧 [] を探しています", kNeverJa},
    // 現在日時を取得する
    {Step::kGetDate, "\x8C\xBB\x8D\xDD\x93\xFA\x8E\x9E\x82\xF0\x8E\xE6\x93\xBE\x82\xB7\x82\xE9",
     true, "getting today's date", "the system clock or time zone cannot be read",
     "今日の日付を取得しています", "パソコンの時計またはタイムゾーンを読めません"},
    // ch発見→○か●がある？
    {Step::kGlyphSearch,
     "\x63\x68\x94\xAD\x8C\xA9\x81\xA8\x81\x9B\x82\xA9\x81\x9C\x82\xAA\x82\xA0\x82\xE9"
     "\x81\x48",
     true, "looking for glyphs",
     "an alignment record without a digit after a text item without glyphs; or "
     "memory exhausted while reading the next line",
     "○や□などの記号を探しています",
     "記号のない文字の行の直後にある文字寄せの行（cc）に数字がありません。"
     "または、次の行を読む途中でメモリが不足しました"},
    // 文字幅と文字間隔を把握
    {Step::kMetrics,
     "\x95\xB6\x8E\x9A\x95\x9D\x82\xC6\x95\xB6\x8E\x9A\x8A\xD4\x8A\x75\x82\xF0\x94\x63"
     "\x88\xAC",
     true, "selecting width and spacing",
     "the size class has no entry in hcw/hcd (or no table at all), the entry or a "
     "cn0 word is not a number, cn without a class digit",
     "文字幅と文字間隔を選んでいます",
     "文字種に対応する値が hcw・hcd の表にない（表がない場合を含む）、値や cn0 の数値が"
     "読めない、または cn の後に文字種の数字がありません"},
    // 先頭のx座標を把握
    {Step::kHeadX, "\x90\xE6\x93\xAA\x82\xCC\x78\x8D\xC0\x95\x57\x82\xF0\x94\x63\x88\xAC", true,
     "computing the head x", "an item with glyphs whose first or third number is no number",
     "文字列の先頭の x 座標を求めています",
     "記号のある文字の、1 つ目か 3 つ目の数値がないか、数値として読めません"},
    // ^o●を除却
    {Step::kMarkerRemoval, "\x5E\x6F\x81\x9C\x82\xF0\x8F\x9C\x8B\x70", false,
     "removing selection markers", kNeverEn, "選択の印 ^o● を取り除いています", kNeverJa},
    // 文字列を全角半角区別しながら構造体の配列に左端x座標とセットで格納
    {Step::kLayoutStart,
     "\x95\xB6\x8E\x9A\x97\xF1\x82\xF0\x91\x53\x8A\x70\x94\xBC\x8A\x70\x8B\xE6\x95\xCA"
     "\x82\xB5\x82\xC8\x82\xAA\x82\xE7\x8D\x5C\x91\xA2\x91\xCC\x82\xCC\x94\x7A\x97\xF1"
     "\x82\xC9\x8D\xB6\x92\x5B\x78\x8D\xC0\x95\x57\x82\xC6\x83\x5A\x83\x62\x83\x67\x82"
     "\xC5\x8A\x69\x94\x5B",
     false, "starting the cell layout", kNeverEn, "文字を並べ始めています", kNeverJa},
    // x座標格納
    {Step::kStoreLeftX, "\x78\x8D\xC0\x95\x57\x8A\x69\x94\x5B", false,
     "storing a character's left x", kNeverEn, "文字の左端の x 座標を求めています", kNeverJa},
    // 半角か全角か (with its blank; the byte position would follow)
    {Step::kWidthClassTest, "\x94\xBC\x8A\x70\x82\xA9\x91\x53\x8A\x70\x82\xA9\x20", false,
     "testing a character's width (a byte position follows the label)", kNeverEn,
     "文字が 1 バイトか 2 バイトかを調べています（ラベルの後にバイト位置が付きます）", kNeverJa},
    // 全角の場合
    {Step::kTwoByteStore, "\x91\x53\x8A\x70\x82\xCC\x8F\xEA\x8D\x87", false,
     "storing a two-byte character", kNeverEn, "2 バイト文字を記憶しています", kNeverJa},
    // 半角の場合は1バイト格納:: (p, s, the byte and the line would follow)
    {Step::kOneByteStore,
     "\x94\xBC\x8A\x70\x82\xCC\x8F\xEA\x8D\x87\x82\xCD\x31\x83\x6F\x83\x43\x83\x67\x8A"
     "\x69\x94\x5B\x3A\x3A",
     false, "storing a one-byte character (p, s, the byte and the line follow the label)", kNeverEn,
     "1 バイト文字を記憶しています（ラベルの後に位置、開始位置、バイト、行が付きます）", kNeverJa},
    // 半角の場合は1バイトカウント
    {Step::kOneByteCounted,
     "\x94\xBC\x8A\x70\x82\xCC\x8F\xEA\x8D\x87\x82\xCD\x31\x83\x6F\x83\x43\x83\x67\x83"
     "\x4A\x83\x45\x83\x93\x83\x67",
     false, "one-byte character stored", kNeverEn, "1 バイト文字を数えました", kNeverJa},
    // 文字列を1文字ずつ後ろからたどる
    {Step::kScanFromEnd,
     "\x95\xB6\x8E\x9A\x97\xF1\x82\xF0\x31\x95\xB6\x8E\x9A\x82\xB8\x82\xC2\x8C\xE3\x82"
     "\xEB\x82\xA9\x82\xE7\x82\xBD\x82\xC7\x82\xE9",
     false, "scanning the characters from the end", kNeverEn, "文字を後ろから順にたどっています",
     kNeverJa},
    // クリックポイントが文字左側座標よりも大きければそいつが犯人
    {Step::kCompareClick,
     "\x83\x4E\x83\x8A\x83\x62\x83\x4E\x83\x7C\x83\x43\x83\x93\x83\x67\x82\xAA\x95\xB6"
     "\x8E\x9A\x8D\xB6\x91\xA4\x8D\xC0\x95\x57\x82\xE6\x82\xE8\x82\xE0\x91\xE5\x82\xAB"
     "\x82\xAF\x82\xEA\x82\xCE\x82\xBB\x82\xA2\x82\xC2\x82\xAA\x94\xC6\x90\x6C",
     false, "comparing the click with a glyph", kNeverEn, "クリック位置と記号の左端を比べています",
     kNeverJa},
    // 文字列結合
    {Step::kJoinCells, "\x95\xB6\x8E\x9A\x97\xF1\x8C\x8B\x8D\x87", true, "joining the characters",
     "an alignment record without a digit after a text item with glyphs; or memory "
     "exhausted while reading the next line",
     "文字をつなげて行に戻しています",
     "記号のある文字の行の直後にある文字寄せの行（cc）に数字がありません。"
     "または、次の行を読む途中でメモリが不足しました"},
}};

}  // namespace formtext
