#include "engine/Log.h"

int main()
{
    engine::logf("spider: front end not built yet");
    return 0;
}
