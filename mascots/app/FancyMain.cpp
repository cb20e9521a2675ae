// KdFancy: the face-turning mascot.

#include "KdFancy1.h"
#include "MascotStartUp.h"

int main(int argc, char** argv)
{
    return kd::mascots::runMascot<TKdFancy1>(argc, argv, QStringLiteral("TKdFancy1"),
                                             QStringLiteral("きまぐれルピカ"));
}
