#include "exchange/exchange_run.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "exchange/header_records.h"
#include "exchange/input_lines.h"
#include "exchange/step_label.h"
#include "platform/platform.h"

namespace formtext {

namespace {

// Where a run stands, for the report of a failure.
struct RunPosition {
  int pass = 1;
  std::size_t line = 0;
};

void passOne(std::string_view input, ExchangeHeader& header, StepLabel& label,
             RunPosition& at) {
  InputLines lines(input);
  for (std::string_view line; lines.next(line);) {
    ++at.line;
    readHeaderRecord(line, header, label);
  }
}

void passTwo(std::string_view input, const ExchangeHeader& header,
             const DateSource& today, StepLabel& label, OutputSink& out,
             RunPosition& at, RunObserver* observer) {
  at = {2, 0};
  TextState state;
  TextWorkspace workspace(today);
  std::string copy;  // the stored line stays as read; steps change the copy
  InputLines lines(input);
  for (std::string_view line; lines.next(line);) {
    ++at.line;
    copy.assign(line);
    applyStateRecord(copy, state, label);
    rewriteTextItem(copy, header, state, label, workspace);
    std::string_view written = copy == "hq" ? std::string_view("hd") : copy;
    out.writeLine(written);
    if (observer) observer->lineDone(at.line, line, written, header, state, workspace);
  }
}

}  // namespace

std::string readExchangeFile(const char* path) {
  std::string bytes;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return bytes;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::FILE* file = openShared(path, "rb");
  if (file == nullptr) return bytes;
  // The host may still be writing: read to the end, whatever the size said.
  bytes.resize(ec ? 1 << 16 : static_cast<std::size_t>(size) + 1);
  std::size_t used = 0;
  for (;;) {
    used += std::fread(bytes.data() + used, 1, bytes.size() - used, file);
    if (used < bytes.size()) break;
    bytes.resize(bytes.size() * 2);
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) used = 0;
  bytes.resize(used);
  return bytes;
}

void exchangeBytes(std::string_view input, const DateSource& today,
                   OutputSink& out, RunObserver* observer) {
  StepLabel label;
  RunPosition at;
  try {
    ExchangeHeader header;
    passOne(input, header, label, at);
    passTwo(input, header, today, label, out, at, observer);
  } catch (...) {
    // The one failure path: conversion failures and exhausted memory alike.
    // Rendering the label allocates nothing.
    label.render([&out](std::string_view piece) { out.write(piece); });
    if (observer) observer->failed(at.pass, at.line, label);
  }
  out.flush();
}

int runExchange() {
  std::FILE* output = openShared(kOutputFileName, "wb");
  if (output == nullptr) return 0;
  try {
    std::string input = readExchangeFile(kInputFileName);
    FileSink sink(output);
    exchangeBytes(input, localClock(), sink);
  } catch (...) {
    // Memory ran out before the run could begin: the output stays empty.
  }
  std::fclose(output);
  return 0;
}

}  // namespace formtext
