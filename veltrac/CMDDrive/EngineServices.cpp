#include "CMDDrive/EngineServices.h"

CEngineServices& GetEngineServices()
{
    static CEngineServices services;
    return services;
}
