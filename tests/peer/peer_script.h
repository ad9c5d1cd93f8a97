#ifndef PEER_SCRIPT_H
#define PEER_SCRIPT_H

#include <string>
#include <vector>

class Channel;

// One rule of a memory peer's script (see README.md).
struct PeerRule {
    enum Action { REPLY, SILENT, EXIT, SAMPLE };  // SAMPLE: answer as a SampleMemory
    int request_tag = -1;             // -1 matches any tag
    std::vector<std::string> reads;   // kinds to decode from the request: i f d s
    Action action = SILENT;
    int reply_tag = 0;
    std::vector<std::string> items;   // reply body, written in order
};

// Parses a script; on a bad line returns false and describes it in error.
bool ParsePeerScript(const std::string& text, std::vector<PeerRule>& rules, std::string& error);

// Whether item is a well-formed reply item.
bool ValidPeerItem(const std::string& item);

// Appends one reply item to the message being built on channel.
void WritePeerItem(Channel& channel, const std::string& item);

// Decodes one request field of the given kind from the current message, as
// it appears in the log ("i:5", "s:name", "null", "?" when unreadable).
std::string ReadPeerField(Channel& channel, const std::string& kind);

#endif
