// What a page may make an engine do: which addresses a frame goes to, what
// leaves for the user's desktop, and which answers are never shown or saved.
// Plain text work that every engine follows, so the rules are the same
// whichever shows the pages, and are tested without any of them.
#pragma once

#include <string>
#include <string_view>

namespace browser::page_rules {

enum class Destination {
  Load,         // the frame goes there
  Drop,         // nothing happens; the page stays where it was
  MailProgram,  // mailto: on the player's own click goes to their mail program
};

// A navigation of the top page or of a frame, by its address. Web addresses
// load, and so do about:, data: and blob:, from which pages build their own
// frames (engines keep the last two out of the top page by themselves), and
// javascript:, whose script runs in the page itself (one engine asks about
// it as a navigation). Every other scheme (a local file, a telephone,
// another program's) goes nowhere.
Destination DestinationOf(std::string_view url, bool userGesture);

// A new window the view let go on opens outside: a web address in the
// user's browser, a mailto: in their mail program; only on the player's own
// action, so a page cannot open them by itself.
bool GoesToDesktop(std::string_view url, bool userGesture);

// A mailto: address as the mail program may be given it: without the
// parameters that ask it to attach files (attach, attachment), which are the
// player's to choose, not a page's. A name is matched as a mail program
// reads it: percent-decoded, in any case, up to a NUL, without blanks or
// control characters around it.
std::string WithoutAttachments(std::string_view mailto);

// An address as it is handed to the desktop (the player's browser or mail
// program), by every path that hands one: mail without its attachments, and
// every byte that a URL may not hold (blanks, quotes, backslashes, control
// and non-ASCII bytes, a % that starts no escape) percent-encoded, so that a
// program whose command line quotes the address gets it as one argument.
std::string ForDesktop(std::string_view url);

// Whether a web address belongs to `origin` (a scheme, host and port, as in
// "http://127.0.0.1:8765"; a default port may be left out on either side).
// Hosts compare without regard to case; anything that is no web address
// belongs to no origin.
bool IsOfOrigin(std::string_view url, std::string_view origin);

// The port a web address names, when it is one that browsers never connect
// to (the "bad ports" of the Fetch standard: mail, shell, printing and the
// like); 0 otherwise.
int RefusedPort(std::string_view url);

// What a page sent (an address, a reason) as it may stand in a diagnostic
// line: control characters replaced, and cut after a few hundred bytes.
std::string ForLine(std::string_view text);

// An answer that the engine would save rather than show: sent as an
// attachment, or of a type it cannot show. No such answer replaces a page.
bool IsSaveOnly(std::string_view contentDisposition, bool typeShown);

}  // namespace browser::page_rules
