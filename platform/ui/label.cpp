/*
 * Lists the label fields that scene data can set and derives a rich label's lines and plain text
 * from its markup. Both are computed afresh from the text on each call, and the lines keep their
 * tags.
 */
#include "platform/ui/label.h"

#include "platform/ui/rich_text.h"

namespace wy {

void Label::describe(TypeBuilder<Label>& t) {
  describe_graphic(t);
  t.field("text", &Label::text);
  t.field("fontSize", &Label::fontSize);
}

void RichLabel::describe(TypeBuilder<RichLabel>& t) {
  describe_graphic(t);
  t.field("text", &RichLabel::text).saved();
  t.field("fontSize", &RichLabel::fontSize);
  t.field("fontStyle", &RichLabel::fontStyle).saved();
  t.field("maxVisibleLines", &RichLabel::maxVisibleLines);
}

std::vector<std::string> RichLabel::visible_lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that a last piece is taken even when it is empty. "a\n\n" splits into "a",
  // "" and "", and the step below drops just the final one.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  // A text ending in a line break ends there: no empty line after it.
  if (!lines.empty() && lines.back().empty() && !text.empty()) lines.pop_back();
  // Empty text also yields one empty piece, which the step above leaves in place; it shows no
  // lines.
  if (text.empty()) lines.clear();
  if (maxVisibleLines > 0 && lines.size() > static_cast<size_t>(maxVisibleLines))
    lines.resize(static_cast<size_t>(maxVisibleLines));
  return lines;
}

std::string RichLabel::plain_text() const { return rich_text_plain(text); }

}  // namespace wy
