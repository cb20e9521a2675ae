#pragma once
// A session manager of a test's own, speaking XSMP (the X session management protocol, through
// libSM and libICE) to the programs it is named to in SESSION_MANAGER: it registers them, asks one
// to save itself (a checkpoint, or the end of the session) and tells it to die, as a desktop's
// session manager does at logout. It listens on local sockets only (libICE opens network
// listeners too; they are closed at once); pump() serves it and is called from the tests' waits.

#include "X11TestTools.h"

#include <QString>
#include <QStringList>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kd::testing {

class TestSessionManager {
public:
    TestSessionManager()
    {
        char error[256] = {};
        // A client going away is an ordinary end of its connection here, not a reason to exit.
        IceSetIOErrorHandler([](IceConn) {});
        if (!SmsInitialize("kd-test", "1.0", &TestSessionManager::newClient, this, &TestSessionManager::anyHost,
                           sizeof error, error))
            return;
        int count = 0;
        IceListenObj* all = nullptr;
        if (!IceListenForConnections(&count, &all, sizeof error, error)) return;
        QStringList local;
        std::vector<IceListenObj> network;
        for (int i = 0; i < count; ++i) {
            char* id = IceGetListenConnectionString(all[i]);
            const QString address = QString::fromLatin1(id);
            std::free(id);
            if (address.startsWith(QLatin1String("local/")) || address.startsWith(QLatin1String("unix/"))) {
                IceSetHostBasedAuthProc(all[i], &TestSessionManager::anyHost);
                local << address;
                localListeners_.push_back(all[i]);
            } else {
                network.push_back(all[i]);
            }
        }
        std::free(all);
        // The programs reach the manager on local sockets only: the network listeners close now.
        freeListeners(network);
        address_ = local.join(QLatin1Char(','));
    }

    ~TestSessionManager()
    {
        for (IceConn c : connections_) IceCloseConnection(c);
        freeListeners(localListeners_);
    }

    TestSessionManager(const TestSessionManager&) = delete;
    TestSessionManager& operator=(const TestSessionManager&) = delete;

    // The value of SESSION_MANAGER for the programs; empty when the manager could not listen.
    const QString& address() const { return address_; }

    bool waitForClient(int ms = 10000)
    {
        return fakes::waitFor([this] { return pump(), client_ != nullptr && registered_; }, ms);
    }

    // Asks the client to save itself: at a checkpoint (shutdown false) or at the session's end.
    // True once it has answered that it is done.
    bool saveYourself(bool shutdown, int ms = 10000)
    {
        saveDone_ = false;
        SmsSaveYourself(client_, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone, False);
        return fakes::waitFor([this] { return pump(), saveDone_; }, ms);
    }

    void die()
    {
        SmsDie(client_);
        pump();
    }

    // Serves the manager's sockets: new connections and their messages.
    void pump()
    {
        for (IceListenObj l : localListeners_) {
            pollfd p{IceGetListenConnectionNumber(l), POLLIN, 0};
            if (poll(&p, 1, 0) > 0) {
                IceAcceptStatus status;
                if (IceConn c = IceAcceptConnection(l, &status)) connections_.push_back(c);
            }
        }
        for (size_t i = 0; i < connections_.size(); ++i) {
            pollfd p{IceConnectionNumber(connections_[i]), POLLIN, 0};
            if (poll(&p, 1, 0) <= 0) continue;
            if (IceProcessMessages(connections_[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                IceCloseConnection(connections_[i]);
                connections_.erase(connections_.begin() + long(i));
                --i;
            }
        }
    }

private:
    static Bool anyHost(char*) { return True; }

    // IceFreeListenObjs frees the listeners and the array that holds them.
    static void freeListeners(const std::vector<IceListenObj>& listeners)
    {
        if (listeners.empty()) return;
        auto* array = static_cast<IceListenObj*>(std::malloc(sizeof(IceListenObj) * listeners.size()));
        std::copy(listeners.begin(), listeners.end(), array);
        IceFreeListenObjs(int(listeners.size()), array);
    }

    static Status newClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* cb, char**)
    {
        auto* self = static_cast<TestSessionManager*>(data);
        self->client_ = conn;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
                | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
                | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
                | SmsGetPropertiesProcMask;
        cb->register_client = {&TestSessionManager::registerClient, data};
        cb->interact_request = {[](SmsConn c, SmPointer, int) { SmsInteract(c); }, data};
        cb->interact_done = {[](SmsConn, SmPointer, Bool) {}, data};
        cb->save_yourself_request = {[](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}, data};
        cb->save_yourself_phase2_request = {[](SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }, data};
        cb->save_yourself_done = {[](SmsConn, SmPointer d, Bool) { static_cast<TestSessionManager*>(d)->saveDone_ = true; },
                                  data};
        cb->close_connection = {[](SmsConn c, SmPointer, int count, char** reasons) {
                                    SmFreeReasons(count, reasons);
                                    SmsCleanUp(c);
                                },
                                data};
        cb->set_properties = {[](SmsConn, SmPointer, int count, SmProp** props) {
                                  for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
                                  std::free(props);
                              },
                              data};
        cb->delete_properties = {[](SmsConn, SmPointer, int count, char** names) {
                                     for (int i = 0; i < count; ++i) std::free(names[i]);
                                     std::free(names);
                                 },
                                 data};
        cb->get_properties = {[](SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); }, data};
        return 1;
    }

    static Status registerClient(SmsConn conn, SmPointer data, char* previousId)
    {
        std::free(previousId);
        char* id = SmsGenerateClientID(conn);
        SmsRegisterClientReply(conn, id);
        std::free(id);
        static_cast<TestSessionManager*>(data)->registered_ = true;
        return 1;
    }

    std::vector<IceListenObj> localListeners_;
    std::vector<IceConn> connections_;
    QString address_;
    SmsConn client_ = nullptr;
    bool registered_ = false;
    bool saveDone_ = false;
};

}  // namespace kd::testing

// ICElib's own names for its types and truth values stop here: test frameworks use them too.
#undef Bool
#undef Status
#undef True
#undef False
