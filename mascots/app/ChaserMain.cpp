// KdChaser: the walking mascot.

#include "KdChaser1.h"
#include "MascotStartUp.h"

int main(int argc, char** argv)
{
    return kd::mascots::runMascot<TKdChaser1>(argc, argv, QStringLiteral("TKdChaser1"),
                                              QStringLiteral("追っかけコロミ"));
}
