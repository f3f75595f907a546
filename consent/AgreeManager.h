#pragma once
// Decides whether the terms and privacy agreement screen must be shown at launch.
// FIXME: the agreement check (stored policy version, content server) is not built yet; it never asks.
class AgreeManager {
public:
    static AgreeManager* getInstance();
    bool is_AgreeSceneView();

private:
    AgreeManager() = default;
};
