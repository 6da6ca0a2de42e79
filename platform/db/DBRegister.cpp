/*
 * Registers the field classes, TDataSource and the ADO classes so streaming can create them by
 * name.
 */
#include "platform/db/DBRegister.h"

#include "platform/db/ADODB.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterDBClasses() {
  RegisterFieldClasses();
  RegisterClass(TDataSource::StaticClass());
  RegisterADOClasses();
}
