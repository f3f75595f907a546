#pragma once
// The game table that exists now: the one way to reach it. The table registers itself for its life; the named
// ways to the table (the table's sharedInstand and existingInstance, GameUI::getTable, TableControl::current,
// hGameControl::gameTable, hNetworkMessage::matchTable) are fronts that ask this for the face they need.
class LiveTable {
public:
    // The table, or null.
    static LiveTable* current();
    // The table seen as one of its faces; null when there is no table or it lacks that face.
    template <class Face>
    static Face* as()
    {
        return dynamic_cast<Face*>(current());
    }

protected:
    LiveTable();
    virtual ~LiveTable();
    // The table stops being reachable before its parts go.
    void leave();
};
