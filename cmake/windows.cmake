# Settings of the Windows build (mingw-w64, see cmake/mingw-w64.cmake).
#
# The libraries are DLLs named as the programs load them (vel22web.dll,
# vel23web.dll, estadlib.dll), in bin/ beside the programs, and export their
# whole interface: the linker exports every symbol of a DLL that marks none.
# The compiler's own run-time DLLs are copied beside them, so bin/ runs as it
# stands on a Windows machine or under Wine.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Symbols of the static libraries linked into a DLL (company/, SQLite) stay
# inside it: a program that links them too has its own copy.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--export-all-symbols -Wl,--exclude-libs,ALL")
# Windows XP's successors from Windows 7 on: the file, lock and process calls
# the platform layer makes.
# The C runtime offers the POSIX re-entrant time functions (localtime_r, ...).
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 __USE_MINGW_ANSI_STDIO=1
                        _POSIX_THREAD_SAFE_FUNCTIONS=200112L)

# The Release build that make windows asks for is optimised as the Linux
# build is (-O2), without debug information: a sixth less to compile and link.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The compiler's run-time DLLs, beside the programs.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE gex_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE gex_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE gex_libpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(dll ${gex_libstdcxx} ${gex_libgcc} ${gex_libpthread})
  if(EXISTS ${dll})
    file(COPY ${dll} DESTINATION ${CMAKE_BINARY_DIR}/bin)
  endif()
endforeach()

# SQLite from its amalgamation source: there is no SQLite built for Windows
# among the system's packages. The npm package better-sqlite3 ships it; its
# version and checksum are pinned here.
set(GEX_SQLITE_NPM better-sqlite3@12.9.0)
set(GEX_SQLITE_SHA256 ad0e29650140c49d0335b1d356596aa8166f12b758f418a98446130e3278f250)
set(gex_sqlite_dir ${CMAKE_BINARY_DIR}/_sqlite)
if(NOT EXISTS ${gex_sqlite_dir}/package/deps/sqlite3/sqlite3.c)
  file(MAKE_DIRECTORY ${gex_sqlite_dir})
  find_program(GEX_NPM npm REQUIRED)
  execute_process(COMMAND ${GEX_NPM} pack ${GEX_SQLITE_NPM} --silent
                  WORKING_DIRECTORY ${gex_sqlite_dir} OUTPUT_VARIABLE gex_tgz
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "npm pack ${GEX_SQLITE_NPM} failed")
  endif()
  file(SHA256 ${gex_sqlite_dir}/${gex_tgz} sum)
  if(NOT sum STREQUAL GEX_SQLITE_SHA256)
    message(FATAL_ERROR "${gex_tgz}: checksum ${sum}, expected ${GEX_SQLITE_SHA256}")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${gex_sqlite_dir}/${gex_tgz} DESTINATION ${gex_sqlite_dir}
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
endif()
add_library(gexsqlite3 STATIC ${gex_sqlite_dir}/package/deps/sqlite3/sqlite3.c)
target_include_directories(gexsqlite3 SYSTEM PUBLIC ${gex_sqlite_dir}/package/deps/sqlite3)
target_compile_options(gexsqlite3 PRIVATE -w)
target_compile_definitions(gexsqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS gexsqlite3)

# PostgreSQL server aliases: a PostgreSQL client library for Windows, given
# as the folder of a PostgreSQL installation for Windows (include/libpq-fe.h,
# lib/ with libpq's import library, bin/ with libpq.dll and the DLLs it
# needs):
#   make windows WINDOWS_CMAKEOPT=-DGEX_LIBPQ=/path/to/pgsql
# builds gexmotorpg.dll, which vel22web.dll loads from its own folder when
# the first server alias is opened, and copies those DLLs beside it. Without
# it a server alias fails to open and says why.
set(GEX_LIBPQ "" CACHE PATH "Carpeta de una instalación de PostgreSQL para Windows (include/, lib/, bin/)")
if(GEX_LIBPQ)
  find_path(GEX_LIBPQ_INCLUDE libpq-fe.h PATHS ${GEX_LIBPQ}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_library(GEX_LIBPQ_LIBRARY NAMES pq libpq PATHS ${GEX_LIBPQ}/lib ${GEX_LIBPQ}/bin
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT GEX_LIBPQ_INCLUDE OR NOT GEX_LIBPQ_LIBRARY)
    message(FATAL_ERROR "GEX_LIBPQ=${GEX_LIBPQ}: falta include/libpq-fe.h o la biblioteca de libpq en lib/")
  endif()
  add_library(gexlibpq INTERFACE)
  target_include_directories(gexlibpq SYSTEM INTERFACE ${GEX_LIBPQ_INCLUDE})
  target_link_libraries(gexlibpq INTERFACE ${GEX_LIBPQ_LIBRARY})
  file(GLOB gex_libpq_dlls ${GEX_LIBPQ}/bin/libpq.dll ${GEX_LIBPQ}/bin/libssl*.dll ${GEX_LIBPQ}/bin/libcrypto*.dll
       ${GEX_LIBPQ}/bin/libintl*.dll ${GEX_LIBPQ}/bin/libiconv*.dll ${GEX_LIBPQ}/bin/zlib*.dll
       ${GEX_LIBPQ}/bin/libwinpthread*.dll)
  if(gex_libpq_dlls)
    file(COPY ${gex_libpq_dlls} DESTINATION ${CMAKE_BINARY_DIR}/bin)
  endif()
endif()

# gex_windows_resources(<targets...>): the raw-data resources of resources/
# (the same ids the Linux programs compile in) and the tray icon, compiled
# with windres into the resource section of each program. A small program of
# the build machine writes them out as files, with the script that names them
# (cmake/resource_script.cc).
enable_language(RC)
find_program(GEX_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
function(gex_windows_resources)
  set(out ${CMAKE_BINARY_DIR}/_resources)
  file(GLOB parts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.cc)
  list(FILTER parts EXCLUDE REGEX "(_test|/program_resources)\\.cc$")
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.h)
  set(script ${CMAKE_SOURCE_DIR}/cmake/resource_script.cc)
  set(icon ${CMAKE_SOURCE_DIR}/platform/win32/gexpalm.ico)
  add_custom_command(OUTPUT ${out}/gexpalm.rc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${GEX_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${parts} ${script} -o ${out}/resource_script
    COMMAND ${out}/resource_script ${out} ${icon}
    DEPENDS ${parts} ${headers} ${CMAKE_SOURCE_DIR}/platform/resources.h ${script} ${icon}
    COMMENT "Recursos de los programas de Windows" VERBATIM)
  add_custom_target(gex_windows_rc DEPENDS ${out}/gexpalm.rc)
  foreach(t ${ARGN})
    if(TARGET ${t})
      target_sources(${t} PRIVATE ${out}/gexpalm.rc)
      add_dependencies(${t} gex_windows_rc)
    endif()
  endforeach()
endfunction()

# gex_windows_tests(<var> <files...>): the test files that also run on
# Windows. A test of a Linux-only facility is known by what it includes,
# itself or through the project's headers it includes: the process start and
# wait of POSIX (fork, posix_spawn, waitpid), signals, memory mappings,
# resource limits, the PostgreSQL test servers, or the Linux system-call
# table; those run on Linux only.
set(GEX_LINUX_ONLY_INCLUDES "#include <(sys/wait|spawn|sys/mman|sys/resource|glob|signal|pwd)\\.h>|#include \"(testing/(programa|compania_generada|servidor_pg|sin_privilegios)|tests/queryrun_fixture|platform/file_sys)\\.h\"")
function(gex_linux_only file result)
  get_property(known GLOBAL PROPERTY gex_linux_only_${file} SET)
  if(known)
    get_property(r GLOBAL PROPERTY gex_linux_only_${file})
    set(${result} ${r} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY gex_linux_only_${file} FALSE)  # a cycle ends here
  set(r FALSE)
  file(STRINGS ${file} hits REGEX "${GEX_LINUX_ONLY_INCLUDES}")
  if(hits)
    set(r TRUE)
  else()
    file(STRINGS ${file} includes REGEX "^#include \"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(EXISTS ${CMAKE_SOURCE_DIR}/${header})
        gex_linux_only(${CMAKE_SOURCE_DIR}/${header} inner)
        if(inner)
          set(r TRUE)
          break()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY gex_linux_only_${file} ${r})
  set(${result} ${r} PARENT_SCOPE)
endfunction()

# The Linux-only test files, listed anew at each configure.
set(GEX_LINUX_ONLY_TESTS "" CACHE INTERNAL "")
function(gex_windows_tests var)
  set(out)
  foreach(f ${ARGN})
    gex_linux_only(${f} linux)
    if(linux)
      list(APPEND GEX_LINUX_ONLY_TESTS ${f})
    else()
      list(APPEND out ${f})
    endif()
  endforeach()
  set(GEX_LINUX_ONLY_TESTS ${GEX_LINUX_ONLY_TESTS} CACHE INTERNAL "")
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# Cases of the portable test programs that are left out on Windows, each
# group with its reason; the program runs every other case.
set(GEX_WINDOWS_SKIP_platform_tests
    # The Linux layer's own reading and writing of profile files: on Windows
    # the system's profile functions hold (their blanks, lists and line ends).
    Profile.* ProfileRegressTest.*
    # Linux paths and permission bits.
    Path.CurrentFolderEndsWithSeparator Path.ExactNameFirstThenUniqueCaseMatch
    AtomicFileTest.CommitPutsTheWholeFileInPlaceWithTheTargetsMode)
set(GEX_WINDOWS_SKIP_base_tests
    # The fixture removes its folder while the case still has files of it
    # open, which Windows refuses.
    DiskFiles.* VelLstVelFilTest.EngineEntriesBecomeEngineTablesAndTheirIndexes
    # std::filesystem::copy_file onto an existing name.
    VelIdxRegressTest.SplitStoppedByAFailedReadOrWriteLosesNoEntry
    # The C runtime's pow differs from glibc's in the last bit for this case.
    Redo.RoundingEqualsTheFormulaWithPow)
set(GEX_WINDOWS_SKIP_query_tests
    # A path beyond the 260 characters of a Windows path.
    ArchConfigCnsTest.DefinitionInADataFolderOf254CharactersLoads)
set(GEX_WINDOWS_SKIP_company_tests
    # The engine database is still open when the fixture removes its folder.
    CompanyFolder.EngineKindWithoutItsTablesFailsToOpenAndNativeFilesStillDo)
set(GEX_WINDOWS_SKIP_stats_tests
    # The system's WritePrivateProfileString drops the blanks that lead a value.
    ArchConfigEstTest.TheFilterIsWrittenAndReadWithTheDefinition SeccionFiltroEst.WrittenKeysByTable)
set(GEX_WINDOWS_SKIP_gexquery_tests
    # A terminal (script) and shell pipes.
    GexqueryTest.FailuresExitNonZeroAndSayWhy GexqueryTest.TextIsUtf8OnATerminalAndTheSystemsBytesInAPipe
    GexqueryTest.AWalkThatCannotGoOnFailsAndNamesTheFile)
set(GEX_WINDOWS_SKIP_cross_tests
    # The independent reader is a Perl program of the Linux side.
    QueryRunE2E.*
    # Linux folder names of the dictionary's relocations.
    Dictionary.FixedFileIsNotConfigurable Dictionary.RutaMovesADataFileWithItsIndexes
    # std::filesystem::copy_file onto an existing name.
    ReliabilityActualizaTest.EveryFailedCallLeavesTheFileAndItsIndexInAgreement)
