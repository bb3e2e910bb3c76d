#!/usr/bin/perl
# Lists the entries of one tag of a production index in the order Perl's
# XBase::Index walks them: "recno hexkey" per line.
use strict;
use warnings;
use XBase::Index;

my ($mdx, $tag) = @ARGV;
my $index = XBase::Index->new($mdx, tag => $tag) or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $recno) = $index->fetch) {
    print $recno, ' ', unpack('H*', $key), "\n";
}
