#pragma once

#include "platform/ui/message.h"
#include "platform/ui/window_system.h"

#include <cstdint>

// Dynamic data exchange between windows: a client broadcasts DdeInitiate
// with an application and a topic atom (atoms.h) to every top-level window;
// each server that serves them sends DdeAck back with atoms of its own, which
// the client deletes. Commands then travel as DdeExecute with a global block
// (global_memory.h) that the client allocates and frees after the server's
// DdeAck. Either side ends with DdeTerminate, which the other answers with
// DdeTerminate. The word parameter of every DDE message is the sending window.
namespace platform::ui {

// The range a DDE-only wait takes from the queue.
constexpr MessageFilter dde_messages{WindowHandle{}, MessageId::DdeInitiate, MessageId::DdeExecute};

// Bits of the status word (low word) of a DdeAck that answers a command.
namespace dde_status {
constexpr std::uint16_t positive = 0x8000;
constexpr std::uint16_t busy = 0x4000;
}

}
