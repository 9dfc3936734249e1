# Tests that start several processes of their own and judge what one of them
# sees while the others write: they run alone, so that the rest of the suite
# does not load the machine under them. (Read by ctest after the discovered
# tests of the folder.)
set(gex_serial_tests
    ReliabilityGexpalmTest.ExportsWhileCustomersAreAddedShowWholeRecordsAndLoseNone
    ReliabilityGexpalmTest.RunWhoseWritesOrOpensFailQueuesNoPartialDatabase)
foreach(t IN LISTS gex_serial_tests)
  set_tests_properties(${t} PROPERTIES RUN_SERIAL TRUE)
endforeach()
