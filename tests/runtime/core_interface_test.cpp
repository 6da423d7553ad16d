// The core interface's time and animate mode, undo recording, SuspendAll, and what of them is
// the interface thread's own.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "animtbl.h"
#include "hold.h"
#include "maxapi.h"
#include "ref.h"
#include "standin/InterfaceThread.h"

namespace {

// Fixture for tests that change the single core interface's time or animate mode; TearDown puts
// both back to 0 and off, so a test that fails midway does not leave its time or key mode to the
// next test.
class CoreState : public ::testing::Test {
protected:
    void TearDown() override {
        GetCOREInterface()->SetTime(0);
        GetCOREInterface()->SetAnimateMode(FALSE);
    }
};

// Checks that the time is stored as given, including a negative value such as -160, and that every
// call to GetCOREInterface returns the same interface.
TEST_F(CoreState, TimeIsWhatTheHostSet) {
    Interface* ip = GetCOREInterface();
    ASSERT_NE(ip, nullptr);
    EXPECT_EQ(ip, GetCOREInterface()) << "one core interface";
    EXPECT_EQ(ip->GetTime(), 0);
    ip->SetTime(4800);
    EXPECT_EQ(GetCOREInterface()->GetTime(), 4800);
    ip->SetTime(-160);
    EXPECT_EQ(ip->GetTime(), -160);
}

// Passing TRUE only as the third SuspendAll argument turns animate mode off inside the block.
// Resume turns it back on early, and leaving the block afterwards does not change it again.
TEST_F(CoreState, AnimateModeIsSuspendedInsideSuspendAll) {
    Interface* ip = GetCOREInterface();
    EXPECT_FALSE(ip->IsAnimating());
    ip->SetAnimateMode(TRUE);
    EXPECT_TRUE(ip->IsAnimating());
    // Animating() is the free-function view of the same mode that IsAnimating reports on the
    // interface.
    EXPECT_TRUE(Animating());
    {
        SuspendAll suspend(FALSE, FALSE, TRUE);
        EXPECT_FALSE(ip->IsAnimating());
        suspend.Resume();
        EXPECT_TRUE(ip->IsAnimating()) << "Resume ends the suspension early";
    }
    EXPECT_TRUE(ip->IsAnimating()) << "the destructor does not resume twice";
    ip->SetAnimateMode(FALSE);
    EXPECT_FALSE(Animating());
}

// A service with nothing but its ID.
class NamedService : public BaseInterface {
public:
    // A minimal BaseInterface whose only behaviour is reporting the ID it was built with, so a
    // lookup can be checked by pointer identity.
    explicit NamedService(Interface_ID i) : id(i) {}
    Interface_ID GetID() override { return id; }

private:
    Interface_ID id;
};

TEST_F(CoreState, ServicesAreFoundByTheirID) {
    // Static, so the registered objects outlive this test function.
    static NamedService first(Interface_ID(0x7E570001, 1));
    static NamedService replacement(Interface_ID(0x7E570001, 1));
    static NamedService other(Interface_ID(0x7E570002, 1));
    // Before any registration, the ID finds nothing.
    EXPECT_EQ(GetCOREInterface()->GetInterface(Interface_ID(0x7E570001, 1)), nullptr);
    RegisterCOREInterface(&first);
    RegisterCOREInterface(&other);
    EXPECT_EQ(GetCOREInterface()->GetInterface(Interface_ID(0x7E570001, 1)), &first);
    // Registering a second service under an ID already in use makes later lookups return the newer
    // one.
    RegisterCOREInterface(&replacement);
    EXPECT_EQ(GetCOREInterface(Interface_ID(0x7E570001, 1)), &replacement);
    EXPECT_EQ(GetCOREInterface(Interface_ID(0x7E570002, 1)), &other);
    // The second part of the ID counts too: (0x7E570002, 2) does not match the service registered
    // as (0x7E570002, 1).
    EXPECT_EQ(GetCOREInterface(Interface_ID(0x7E570002, 2)), nullptr);
}

// Appends its tag to a log when restored; counts its accepted holds.
class LoggingRestore : public RestoreObj {
public:
    LoggingRestore(std::string& l, char t) : log(l), tag(t) {}
    // Checks that theHold reports a restore is in progress, and that a restore caused by Cancel
    // arrives with isUndo 0.
    void Restore(int isUndo) override {
        int undo = 1;
        EXPECT_TRUE(theHold.Restoring(undo));
        EXPECT_EQ(isUndo, 0);
        log += tag;
    }
    void Redo() override {}
    // Adds '+' when the hold that still holds this record is accepted, so the log shows which
    // records reached Accept.
    void EndHold() override { log += '+'; }

private:
    std::string& log;
    char tag;
};

// In nested Begin calls, Cancel undoes only the inner hold's records, newest first ("cb"). Record
// 'a' stays in the outer hold, and Accept ends it with one '+'.
TEST(HoldTest, CancelRestoresTheRecordsOfItsHoldInReverseOrder) {
    std::string log;
    theHold.Begin();
    EXPECT_TRUE(theHold.Holding());
    EXPECT_TRUE(theHold.Put(new LoggingRestore(log, 'a')));
    theHold.Begin();
    EXPECT_TRUE(theHold.Put(new LoggingRestore(log, 'b')));
    EXPECT_TRUE(theHold.Put(new LoggingRestore(log, 'c')));
    theHold.Cancel();
    EXPECT_EQ(log, "cb") << "only the inner hold is taken back";
    theHold.Accept(_M("Edit"));
    EXPECT_EQ(log, "cb+");
    EXPECT_FALSE(theHold.Holding());
}

// Put returns false outside a hold and while the hold is suspended. Two Suspend calls need two
// Resume calls, and Holding reads false while suspended. None of the rejected records are ever
// restored, so the log stays empty.
TEST(HoldTest, NothingIsRecordedOutsideAHoldOrWhileSuspended) {
    std::string log;
    EXPECT_FALSE(theHold.Put(new LoggingRestore(log, 'x')));
    theHold.Begin();
    theHold.Suspend();
    theHold.Suspend();
    theHold.Resume();
    EXPECT_TRUE(theHold.IsSuspended()) << "suspensions nest";
    EXPECT_FALSE(theHold.Holding());
    EXPECT_FALSE(theHold.Put(new LoggingRestore(log, 'y')));
    theHold.Resume();
    EXPECT_FALSE(theHold.IsSuspended());
    {
        SuspendAll suspend(TRUE);
        EXPECT_TRUE(theHold.IsSuspended());
        EXPECT_FALSE(theHold.Put(new LoggingRestore(log, 'z')));
    }
    // Leaving the SuspendAll block resumes the hold that was begun before it.
    EXPECT_TRUE(theHold.Holding());
    theHold.Cancel();
    EXPECT_EQ(log, "");
}

// SuspendAll suspends only the features whose flags are TRUE and lifts them in its destructor. A
// default-constructed one suspends nothing.
TEST(SuspendAllTest, SuspendsOnlyWhatItIsAskedTo) {
    {
        SuspendAll suspend(TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE);
        EXPECT_TRUE(theHold.IsSuspended());
        EXPECT_TRUE(RefMsgsDisabled());
        EXPECT_TRUE(suspend.SuspendsMacroRecorder());
        EXPECT_FALSE(suspend.SuspendsSceneExplorerUpdates());
    }
    EXPECT_FALSE(theHold.IsSuspended());
    EXPECT_FALSE(RefMsgsDisabled());
    {
        SuspendAll nothing;
        EXPECT_FALSE(theHold.IsSuspended());
        EXPECT_FALSE(RefMsgsDisabled());
    }
}

// The interface thread's undo, animate mode and suspensions are its own: a worker that edits a
// private copy records nothing and keys nothing, and its suspensions leave the interface
// thread's messages alone (and the other way round).
TEST_F(CoreState, AnotherThreadNeitherRecordsNorKeysNorSharesSuspensions) {
    // The interface thread turns on animate mode, opens a hold and disables reference messages
    // before a worker thread reads the same state.
    ASSERT_TRUE(OnInterfaceThread());
    GetCOREInterface()->SetAnimateMode(TRUE);
    theHold.Begin();
    DisableRefMsgs();
    // Each flag starts at the opposite of the expected value, so the checks fail if the worker
    // never writes it.
    bool onInterface = true, holding = true, animating = true, quietHere = true, quietThere = false;
    std::thread worker([&] {
        onInterface = OnInterfaceThread();
        holding = theHold.Holding() != 0;
        animating = Animating() != 0;
        quietHere = RefMsgsDisabled() != 0;
        // The seventh flag disables reference messages, seen here only on the worker's side.
        SuspendAll suspend(FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, TRUE);
        quietThere = RefMsgsDisabled() != 0;
    });
    // The lambda writes the flags by reference, so they are read only after join.
    worker.join();
    EXPECT_FALSE(onInterface);
    EXPECT_FALSE(holding);
    EXPECT_FALSE(animating);
    EXPECT_FALSE(quietHere) << "the interface thread's suspension is its own";
    EXPECT_TRUE(quietThere);
    EXPECT_TRUE(theHold.Holding());
    EXPECT_TRUE(Animating()) << "the worker's SuspendAll suspended only its own edits";
    // Re-enables messages to balance the DisableRefMsgs above, then cancels the hold this test
    // opened.
    EnableRefMsgs();
    EXPECT_FALSE(RefMsgsDisabled());
    theHold.Cancel();
}

}  // namespace
