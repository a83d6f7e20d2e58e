/*
 * Passes a message to the registered handlers in turn, holding bare pointers it does not own, so a
 * handler must remove itself before it is destroyed.
 */
#include "ui/guide/GlobalMessage.h"

#include <algorithm>

namespace game {

void GlobalMessage::SendGlobalMessage(GameMessageType type) {
    // A handler may remove itself while the message runs.
    const std::vector<IMessageHandler*> snapshot = allHandlers;
    // A handler registered during the sending is not in the copy and first hears the next message.
    for (IMessageHandler* h : snapshot)
        if (std::find(allHandlers.begin(), allHandlers.end(), h) != allHandlers.end()) h->HandleMessage(type);
}

void GlobalMessage::RegisterMessageHandler(IMessageHandler* handler) {
    if (handler && std::find(allHandlers.begin(), allHandlers.end(), handler) == allHandlers.end())
        allHandlers.push_back(handler);
}

void GlobalMessage::RemoveMessageHandler(IMessageHandler* handler) {
    std::erase(allHandlers, handler);
}

GlobalMessage* GlobalMessage::Existing(engine::World& world) {
    return HasInstance(world) ? Instance(world) : nullptr;
}

}  // namespace game
