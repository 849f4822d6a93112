/*
 * Holds a request's state and callbacks, moving once from pending to done through either Complete
 * or MarkCancelled.
 */
#include "engine/net/HttpOperation.h"

#include "engine/net/HttpClient.h"

namespace Engine {

// Public for make_shared, but only HttpClient and this class can name Key.
HttpOperation::HttpOperation(Key, HttpClient* client, uint64_t id) : _client(client), _id(id) {}

void HttpOperation::OnCompleted(Callback callback) {
    if (!callback || _cancelled) {
        return;
    }
    if (_done) {
        callback(_response);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void HttpOperation::Cancel() {
    if (_done) {
        return;
    }
    // Saved first, since MarkCancelled nulls _client.
    HttpClient* client = _client;
    MarkCancelled();
    if (client != nullptr) {
        client->CancelOperation(_id);
    }
}

void HttpOperation::MarkCancelled() {
    _done = true;
    _cancelled = true;
    _client = nullptr;
    _response = HttpResponse{};
    _response.status = HttpStatus::Cancelled;
    _response.error = "cancelled";
    _callbacks.clear();
}

void HttpOperation::Complete(HttpResponse response) {
    _done = true;
    _client = nullptr;
    _response = std::move(response);
    // A callback may add another callback or drop the last reference to this operation.
    std::vector<Callback> callbacks;
    // _done is already set, so a callback added by a running one runs at once: if A of A, B adds
    // C, C runs before B.
    callbacks.swap(_callbacks);
    for (Callback& callback : callbacks) {
        callback(_response);
    }
}

}  // namespace Engine
