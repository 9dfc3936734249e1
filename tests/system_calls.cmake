# Files, locks and processes are reached through platform/ only, run by ctest:
#   cmake -DSOURCE_DIR=<tree> -P tests/system_calls.cmake
#
# No source of the library and program folders (tests beside them aside)
# calls the system's file, lock or process functions, or includes the headers
# that offer them: platform/ holds the one place where each is done, with the
# fault switch of the tests behind it. A call is a name of the list followed
# by "(" and not preceded by a member access or a longer name. Writing to a
# stream that the caller opened and handed in (standard output) is no file
# operation and stays allowed.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "uso: cmake -DSOURCE_DIR=<árbol> -P system_calls.cmake")
endif()

set(carpetas base query company palm stats)
set(funciones
    open openat creat close read write pread pwrite lseek ftruncate truncate fsync fdatasync
    fopen freopen fdopen fclose tmpfile
    remove rename renameat unlink unlinkat link symlink mkdir rmdir chmod fchmod stat lstat fstat access
    mkstemp mkostemp mkdtemp opendir readdir closedir flock fcntl mmap munmap
    posix_spawn posix_spawnp fork vfork execv execve execvp execl execlp system popen pclose)
string(REPLACE ";" "|" lista "${funciones}")
set(llamada "(^|[^A-Za-z0-9_.>])(std::|::)?(${lista})[ \t]*\\(")
set(cabecera "^[ \t]*#[ \t]*include[ \t]*<(fstream|filesystem|fcntl\\.h|sys/file\\.h|sys/mman\\.h|spawn\\.h|dirent\\.h)>")
set(flujo "std::(i|o)?fstream|std::filesystem")

set(patrones)
foreach(carpeta ${carpetas})
  list(APPEND patrones ${SOURCE_DIR}/${carpeta}/*.h ${SOURCE_DIR}/${carpeta}/*.cc)
endforeach()
file(GLOB_RECURSE archivos RELATIVE ${SOURCE_DIR} ${patrones})
list(FILTER archivos EXCLUDE REGEX "_(test|fuzz)\\.cc$")

set(errores 0)
foreach(archivo ${archivos})
  file(STRINGS ${SOURCE_DIR}/${archivo} lineas)
  set(numero 0)
  foreach(linea IN LISTS lineas)
    math(EXPR numero "${numero} + 1")
    # What follows // is a comment, not a call.
    string(REGEX REPLACE "//.*$" "" codigo "${linea}")
    if(codigo MATCHES "${llamada}" OR codigo MATCHES "${cabecera}" OR codigo MATCHES "${flujo}")
      string(STRIP "${codigo}" mostrado)
      message(SEND_ERROR "${archivo}:${numero}: llama al sistema sin pasar por platform/: ${mostrado}")
      math(EXPR errores "${errores} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH archivos revisados)
if(errores GREATER 0)
  message(FATAL_ERROR "${errores} llamadas al sistema fuera de platform/ (${revisados} archivos revisados)")
endif()
message(STATUS "llamadas al sistema: ${revisados} archivos revisados, todas pasan por platform/")
