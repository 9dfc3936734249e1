#!/usr/bin/perl
# Reads a .pdb with Palm::PDB, an independent reader, and prints what the
# viewer relies on: header fields, categories, and every record's category,
# unique id and items ("number=text"), one record per line.
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;

my $pdb = Palm::PDB->new;
$pdb->Load($ARGV[0]) or die "cannot load $ARGV[0]\n";
binmode STDOUT;
printf "name=%s type=%s creator=%s records=%d seed=%d backup=%d\n", $pdb->{name}, $pdb->{type},
    $pdb->{creator}, scalar @{$pdb->{records}}, $pdb->{uniqueIDseed}, $pdb->{attributes}{Backup} ? 1 : 0;

my $info = $pdb->{appinfo};
printf "appinfo=%d\n", length $info;
my @names = map { my $n = substr($info, 2 + 16 * $_, 16); $n =~ s/\0+$//; $n } 0 .. 15;
my @ids = unpack "C16", substr($info, 258, 16);
printf "category %d \"%s\" id %d\n", $_, $names[$_], $ids[$_] for 0 .. 15;
printf "last id %d\n", unpack("C", substr($info, 274, 1));

for my $r (@{$pdb->{records}}) {
  my $d = $r->{data};
  die "bad prefix\n" unless substr($d, 0, 6) eq "\xFF\xFF\xFF\x01\xFF\x00";
  die "bad suffix\n" unless substr($d, -2) eq "\x00\xFF";
  my $body = substr($d, 6, length($d) - 8);
  my @items;
  while (length $body) {
    my $n = unpack "n", substr($body, 0, 2, "");
    $body =~ s/^([^\0]*)//;
    push @items, "$n=$1";
  }
  printf "cat %d id %d: %s\n", $r->{category}, $r->{id}, join("|", @items);
}
