// Turns a Qt Linguist translation (.ts) into a C++ table of (Russian text, translation) pairs, for
// the command line, which shows the same translations without Qt. Only finished translations of
// the context "Kelmora" are taken.
//   kelmora_ts_texts IN.ts OUT.cpp NAME

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The text between <tag ...> and </tag> from position at; empty when the element is empty.
bool Element(const std::string& xml, const std::string& tag, size_t& at, std::string& attributes, std::string& body) {
  // Finds the next opening tag at or after `at`. On failure, `at` and the outputs are left
  // unchanged.
  const size_t open = xml.find("<" + tag, at);
  if (open == std::string::npos) return false;
  const size_t close_open = xml.find('>', open);
  if (close_open == std::string::npos) return false;
  // Everything between the tag name and '>', such as ` type="unfinished"`.
  attributes = xml.substr(open + tag.size() + 1, close_open - open - tag.size() - 1);
  // A self-closing element has an empty body, and the scan resumes just past its '>'.
  if (!attributes.empty() && attributes.back() == '/') {
    body.clear();
    at = close_open + 1;
    return true;
  }
  const size_t end = xml.find("</" + tag + ">", close_open);
  if (end == std::string::npos) return false;
  body = xml.substr(close_open + 1, end - close_open - 1);
  // Moves past "</tag>", which is the tag length plus 3 for "</" and ">".
  at = end + tag.size() + 3;
  return true;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // The prefix is 13 characters long. A value beginning with 'x' is parsed as hex, anything else
    // as decimal, and the byte goes straight into the output.
    if (text.compare(i, 13, "<byte value=\"") == 0) {
      const size_t end = text.find("\"/>", i);
      const std::string value = text.substr(i + 13, end - i - 13);
      out += static_cast<char>(std::stoi(value.substr(value[0] == 'x' ? 1 : 0), nullptr, value[0] == 'x' ? 16 : 10));
      i = end + 3;
      continue;
    }
    // Named entities map to their characters. An unknown name produces nothing, but the scan still
    // skips past ';'.
    if (text[i] == '&') {
      const size_t end = text.find(';', i);
      const std::string entity = text.substr(i + 1, end - i - 1);
      if (entity == "amp") out += '&';
      else if (entity == "lt") out += '<';
      else if (entity == "gt") out += '>';
      else if (entity == "quot") out += '"';
      else if (entity == "apos") out += '\'';
      else if (!entity.empty() && entity[0] == '#') {
        // Handles "&#10;" as decimal and "&#xA;" as hex.
        const long code = entity[1] == 'x' ? std::stol(entity.substr(2), nullptr, 16) : std::stol(entity.substr(1));
        out += static_cast<char>(code);  // only control characters are written this way
      }
      i = end + 1;
      continue;
    }
    out += text[i++];
  }
  return out;
}

// Builds a quoted C string literal. Quotes and backslashes get a backslash, and bytes below 0x20
// become three-digit octal escapes, so a newline (10) becomes \012 and a following digit cannot
// join the escape. Bytes from 0x80 up pass through unchanged, which keeps UTF-8 text intact.
std::string CString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 marks a usage error, and 1 marks a read or write failure.
  if (argc != 4) {
    std::cerr << "usage: kelmora_ts_texts IN.ts OUT.cpp NAME\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string xml = buffer.str();
  // An unreadable or empty input file stops the tool before any output file is created.
  if (!in || xml.empty()) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t at = 0;
  std::string attributes, context;
  // Each context body is searched from its own start, and only the context named Kelmora is used.
  while (Element(xml, "context", at, attributes, context)) {
    size_t c = 0;
    std::string name;
    if (!Element(context, "name", c, attributes, name) || name != "Kelmora") continue;
    std::string message;
    while (Element(context, "message", c, attributes, message)) {
      size_t m = 0;
      std::string source, translation, translation_attributes;
      // A message without a source or without a translation is skipped.
      if (!Element(message, "source", m, attributes, source)) continue;
      if (!Element(message, "translation", m, translation_attributes, translation)) continue;
      // A translation that carries any type attribute, or has empty text, counts as not finished
      // and is left out.
      if (translation_attributes.find("type=") != std::string::npos || translation.empty()) continue;
      pairs.emplace_back(Unescape(source), Unescape(translation));
    }
  }
  std::ofstream out(argv[2], std::ios::binary);
  // The extern declarations give the const array and its count external linkage, which a const
  // object at namespace scope would otherwise lack in C++.
  out << "// Made by kelmora_ts_texts from " << argv[1] << ".\n#include <cstddef>\n#include <utility>\n\n"
      << "extern const std::pair<const char*, const char*> " << argv[3] << "[];\n"
      << "extern const std::size_t " << argv[3] << "Count;\n"
      << "const std::pair<const char*, const char*> " << argv[3] << "[] = {\n";
  for (const auto& [source, translation] : pairs) out << "    {" << CString(source) << ", " << CString(translation) << "},\n";
  // An array with no initialisers is not allowed, so an empty-pair placeholder is written, while
  // Count stays 0.
  if (pairs.empty()) out << "    {\"\", \"\"},\n";
  out << "};\nconst std::size_t " << argv[3] << "Count = " << pairs.size() << ";\n";
  // Returns 1 if writing the output failed.
  return out ? 0 : 1;
}
